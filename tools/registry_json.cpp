/*
 * Turns a registry check into ordered JSON objects for the command-line tools. checkRecord writes
 * the full record and sets every issuer field to null when the number has no issuer. Its date
 * helper gives null for an invalid QDate. shortCheckRecord keeps only number, status and name.
 */
#include "registry_json.h"

namespace quillory::registrytool {

namespace {

std::string utf8(const QString& text) {
    return text.toStdString();
}

nlohmann::ordered_json date(QDate day) {
    return day.isValid() ? nlohmann::ordered_json(utf8(day.toString(Qt::ISODate)))
                         : nlohmann::ordered_json();
}

}  // namespace

nlohmann::ordered_json checkRecord(const registry::RegistrationCheck& check) {
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["number"] = utf8(check.number);
    const auto& issuer = check.issuer;
    record["name"] = issuer ? nlohmann::ordered_json(utf8(issuer->name)) : nlohmann::ordered_json();
    // An Unknown kind is written as null rather than as its text.
    record["kind"] = issuer && issuer->kind != registry::IssuerKind::Unknown
                         ? nlohmann::ordered_json(utf8(registry::kindText(issuer->kind)))
                         : nlohmann::ordered_json();
    record["registered"] = issuer ? date(issuer->registered) : nlohmann::ordered_json();
    record["cancelled"] = issuer ? date(issuer->cancelled) : nlohmann::ordered_json();
    record["expired"] = issuer ? date(issuer->expired) : nlohmann::ordered_json();
    record["status"] = utf8(registry::statusText(check.status));
    return record;
}

nlohmann::ordered_json shortCheckRecord(const registry::RegistrationCheck& check) {
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["number"] = utf8(check.number);
    record["status"] = utf8(registry::statusText(check.status));
    // An issuer marked deleted gets a null name here, while checkRecord still writes that issuer's
    // name.
    record["name"] = check.issuer && !check.issuer->deleted
                         ? nlohmann::ordered_json(utf8(check.issuer->name))
                         : nlohmann::ordered_json();
    return record;
}

}  // namespace quillory::registrytool
