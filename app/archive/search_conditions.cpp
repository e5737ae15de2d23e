#include "search_conditions.h"

#include <QDate>

namespace quillory::archive {

namespace {

// Digits only, with the separators in `skipped` dropped; "" when anything else is there.
QString digitsWithout(const QString& text, QStringView skipped) {
    const QString folded = text.normalized(QString::NormalizationForm_KC).trimmed();
    QString digits;
    for (const QChar c : folded) {
        if (c >= u'0' && c <= u'9') {
            digits.append(c);
        } else if (!skipped.contains(c)) {
            return {};
        }
    }
    return digits;
}

}  // namespace

std::optional<QString> dateBound(const QString& text) {
    const QString digits = digitsWithout(text, u"-/.");
    if (digits.size() != 8) {
        return std::nullopt;
    }
    const QDate day(digits.left(4).toInt(), digits.mid(4, 2).toInt(), digits.mid(6, 2).toInt());
    if (!day.isValid()) {
        return std::nullopt;
    }
    return digits;
}

std::optional<qint64> amountBound(const QString& text) {
    // NFKC turns the full-width yen sign into "¥" and ideographic blanks into " ".
    QString digits = digitsWithout(text, u", 、¥\\円");
    while (digits.size() > 1 && digits.startsWith(u'0')) {
        digits.remove(0, 1);
    }
    if (digits.isEmpty() || digits.size() > 18) {
        return std::nullopt;
    }
    return digits.toLongLong();
}

}  // namespace quillory::archive
