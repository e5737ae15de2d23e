/*
 * Builds index entries from a path below the save folder and a file stamp, taking year and month
 * from the folders and date, amount, vendor and memo from what reading::readFiledName finds in the
 * file name. The entry's date methods give the span an entry may stand for, which is its exact
 * date or its whole month. The tax helpers turn a per-rate tax list into compact JSON text and
 * back.
 */
#include "index_entry.h"

#include "reading/filed_name.h"

#include <nlohmann/json.hpp>

namespace quillory::archive {

QString IndexEntry::firstDay() const {
    // For a name the rule did not make, year "2024" and month "03" give "20240301".
    return namedByRule ? date : year + month + QStringLiteral("01");
}

QString IndexEntry::lastDay() const {
    // Every day of a month sorts at or before its "31".
    return namedByRule ? date : year + month + QStringLiteral("31");
}

QString IndexEntry::readableDate(QChar separator) const {
    if (!namedByRule) {
        return year + separator + month;
    }
    // The date "20240315" with '-' gives "2024-03-15".
    return date.left(4) + separator + date.mid(4, 2) + separator + date.mid(6, 2);
}

IndexEntry entryFor(const QString& path, qint64 size, qint64 modified) {
    IndexEntry entry;
    entry.path = path;
    const QStringList parts = path.split(u'/');
    // Year and month are filled only for a path of exactly three parts; any other depth leaves
    // them empty.
    if (parts.size() == 3) {
        entry.year = parts[0];
        entry.month = parts[1];
    }
    entry.size = size;
    entry.modified = modified;
    // Only the last path part is read, so the folders never feed the name's keys.
    if (const std::optional<reading::FiledName> name = reading::readFiledName(entry.fileName())) {
        entry.namedByRule = true;
        entry.date = name->date;
        entry.amount = name->amount;
        entry.vendor = name->vendor;
        entry.memo = name->memo;
    }
    return entry;
}

QString searchKey(const QString& text) {
    return text.normalized(QString::NormalizationForm_KC).toCaseFolded();
}

QString taxesText(const QList<reading::RateTax>& taxes) {
    if (taxes.isEmpty()) {
        // An empty list is stored as "", which taxesFromText reads back as an empty list because
        // it fails to parse.
        return QStringLiteral("");
    }
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const reading::RateTax& rate : taxes) {
        nlohmann::ordered_json item = nlohmann::ordered_json::object();
        item["rate"] = rate.rate;
        item["base"] = rate.base ? nlohmann::ordered_json(*rate.base) : nlohmann::ordered_json();
        item["tax"] = rate.tax ? nlohmann::ordered_json(*rate.tax) : nlohmann::ordered_json();
        item["included"] = rate.included;
        list.push_back(std::move(item));
    }
    return QString::fromStdString(list.dump());
}

namespace {

std::optional<qint64> optionalNumber(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        // Floats, strings and null all give nullopt.
        return value.get<qint64>();
    }
    return std::nullopt;
}

}  // namespace

QList<reading::RateTax> taxesFromText(const QString& text) {
    const std::string bytes = text.toStdString();
    // Parsing with exceptions off marks bad text as discarded instead of throwing.
    const nlohmann::json list = nlohmann::json::parse(bytes, nullptr, false);
    if (list.is_discarded() || !list.is_array()) {
        return {};
    }
    QList<reading::RateTax> taxes;
    for (const nlohmann::json& item : list) {
        if (!item.is_object() || !item.contains("rate") || !item["rate"].is_number_integer()) {
            // One malformed item discards the whole list, never a partial one.
            return {};
        }
        reading::RateTax rate;
        rate.rate = item["rate"].get<int>();
        rate.base = optionalNumber(item.value("base", nlohmann::json()));
        rate.tax = optionalNumber(item.value("tax", nlohmann::json()));
        const auto included = item.find("included");
        // A missing or non-boolean "included" counts as false.
        rate.included = included != item.end() && included->is_boolean() && included->get<bool>();
        taxes.append(rate);
    }
    return taxes;
}

}  // namespace quillory::archive
