#include "reading/latin_issuer.h"

#include "reading/ecma_regex.h"
#include "reading/proposal_window.h"

#include <QHash>
#include <algorithm>

namespace quillory::reading {

namespace {

// One to five capitalised or all-letter words (with "&", "-", "." inside names) and the form.
const QRegularExpression& namedCompany() {
    static const QRegularExpression re = compileEcmaPattern(
        uR"(((?:[A-Za-zÀ-ÿ0-9][A-Za-zÀ-ÿ0-9&.'-]*[ \t]){0,4}[A-Za-zÀ-ÿ0-9][A-Za-zÀ-ÿ0-9&.'-]*),?[ \t]+(Inc\.?|Incorporated|Ltd\.?|Limited|LLC|L\.L\.C\.|Corp\.?|Corporation|GmbH(?: & Co\. KG)?|GMBH|gGmbH|AG|KG|B\.V\.|b\.v\.|BV|N\.V\.|SAS|S\.A\.S\.|SARL|S\.A\.R\.L\.|S\.A\.|SA|S\.L\.|S\.p\.A\.|Pvt\.? Ltd\.?|Private Limited|Pty Ltd|PLC|plc|K\.K\.)(?![A-Za-z]))");
    return re;
}

// Lines that name the customer.
bool isAddressedLine(QStringView line) {
    static const QRegularExpression re = compileEcmaPattern(
        uR"((?:^|[^A-Za-z])(?:[Bb]ill(?:ed)? [Tt]o|BILL TO|[Ss]hip(?:ped)? [Tt]o|ATTN|[Aa]ttn|[Cc]ustomer|[Bb]illing [Aa]ddress|[Ss]hipping [Aa]ddress|Rechnungsempfänger|Kunde|Factur[ée] à|Adresse de facturation|Factuuradres|Afleveradres|T\.a\.v\.)(?![A-Za-z]))");
    return re.match(line.toString()).hasMatch();
}

// A line that is only the heading of the customer's block ("Käufer:", "Buyer", "Bill To:"):
// the names in the lines under it are the customer's.
bool isCustomerHeading(QStringView line) {
    static const QRegularExpression re = compileEcmaPattern(
        uR"(^\s*(?:Käufer|Kunde|Rechnungsempfänger|Leistungsempfänger|Buyer|Customer|Bill(?:ed)? [Tt]o|BILL TO|Ship [Tt]o|Acheteur|Client|Koper|Afnemer)\s*:?\s*$)");
    return re.match(line).hasMatch();
}

// The words of a name that are not the company's: labels and filler before it.
QString trimmedName(QString name) {
    static const QRegularExpression kLead = compileEcmaPattern(
        uR"(^(?:(?:Sold|Issued|Provided|Served|Billed) [Bb]y|From|Von|De|Van|Seller|Supplier|Vendor|Service Provider|Name|Firma|Société|[Bb]y|[Oo]f|[Tt]he)\s*:?\s*)");
    name.remove(kLead);
    // Words of the sentence a name stands in ("sold by Amazon Web Services"); brands written
    // in lower case ("toom Baumarkt") stay.
    static const QStringList kSentenceWords = {
        QStringLiteral("sold"),   QStringLiteral("by"),   QStringLiteral("of"),
        QStringLiteral("the"),    QStringLiteral("from"), QStringLiteral("provided"),
        QStringLiteral("issued"), QStringLiteral("and"),  QStringLiteral("are"),
        QStringLiteral("is"),     QStringLiteral("to"),   QStringLiteral("von"),
        QStringLiteral("der"),    QStringLiteral("die"),  QStringLiteral("par"),
    };
    QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    while (words.size() > 1 && kSentenceWords.contains(words.front())) {
        words.removeFirst();
    }
    return words.join(u' ');
}

// The name's words in a key that survives case and punctuation: "bol.com b.v." and
// "BOL.COM B.V." count as one.
QString keyOf(const QString& name) {
    QString key;
    for (const QChar c : name) {
        if (c.isLetterOrNumber()) {
            key.append(c.toCaseFolded());
        }
    }
    return key;
}

}  // namespace

QStringList latinIssuerNames(const QString& receiptText) {
    const QString text = withoutLoneSurrogates(proposalWindow(receiptText));
    struct Found {
        QString name;
        QString core;  // the name without its form, to count how often the text names it
        qsizetype first;
    };
    QList<Found> found;
    qsizetype lineStart = 0;
    // Lines left under a customer's heading.
    constexpr int kCustomerBlockLines = 3;
    int customerLines = 0;
    for (const QStringView line : QStringView(text).split(u'\n')) {
        const bool customer = customerLines > 0;
        customerLines =
            isCustomerHeading(line) ? kCustomerBlockLines : std::max(0, customerLines - 1);
        if (!customer && !isAddressedLine(line)) {
            QRegularExpressionMatchIterator it = namedCompany().globalMatch(line);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                // A name is cut at wide gaps and separators: columns and "•" or "|" lists.
                QString words = m.captured(1);
                static const QRegularExpression kCut =
                    compileEcmaPattern(uR"(^.*(?:\s{2,}|[•|●:;,]\s*))");
                words.remove(kCut);
                const QString core = trimmedName(words);
                if (core.isEmpty() || !core[0].isLetterOrNumber() || keyOf(core).size() < 2) {
                    continue;
                }
                const QString name = core + u' ' + m.captured(2);
                if (std::none_of(found.cbegin(), found.cend(),
                                 [&](const Found& f) { return keyOf(f.name) == keyOf(name); })) {
                    found.append({name, core, lineStart + m.capturedStart()});
                }
            }
        }
        lineStart += line.size() + 1;
    }
    QHash<QString, int> named;
    for (const Found& f : found) {
        named.insert(f.name, text.count(f.core, Qt::CaseInsensitive));
    }
    std::stable_sort(found.begin(), found.end(), [&](const Found& a, const Found& b) {
        return named.value(a.name) > named.value(b.name);
    });
    QStringList names;
    for (const Found& f : found) {
        names.append(f.name);
    }
    return names;
}

}  // namespace quillory::reading
