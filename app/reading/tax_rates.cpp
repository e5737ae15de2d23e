#include "reading/tax_rates.h"

#include "reading/ecma_regex.h"

#include <QMap>
#include <algorithm>

namespace quillory::reading {

namespace {

// What a word on a tax line says the next amount is.
enum class Role { None, Base, ExcludedBase, IncludedBase, Tax, IncludedTax, Subtotal };

enum class Inclusion { Unknown, Excluded, Included };

struct Token {
    enum class Kind { Rate, Word, RateColumn, Amount };
    Kind kind = Kind::Word;
    int rate = 0;
    Role role = Role::None;
    qint64 amount = 0;
};

// One pattern for every token, longest words first where one contains another; groups: 1 the
// rate, 2 軽減 (8 %), 3 標準税率 (10 %), 4 a tax the base includes, 5 a tax, 6 a tax-included
// base, 7 a tax-excluded base, 8 a base, 9 小計, 10 税率, 11 an amount. A number is an amount
// only when it is not part of a longer number, a decimal or a percentage.
const QRegularExpression& tokenPattern() {
    static const QRegularExpression kTokens = compileEcmaPattern(
        uR"((?<![\d.,])(10|8)\s*%)"
        uR"(|(軽減税率|軽減))"
        uR"(|(標準税率))"
        uR"(|(内\s*(?:消費税等|消費税額|消費税|税額|税)))"
        uR"(|(消費税等|消費税額|消費税|税額))"
        uR"(|(税込金額|税込))"
        uR"(|(税抜金額|税抜))"
        uR"(|(課税対象額|対象金額|対象額|対象|金額))"
        uR"(|(小計))"
        uR"(|(税率))"
        uR"(|(?<![\d,.])[¥\\]?\s*(\d{1,3}(?:,\d{3})+(?![\d,])|\d+(?![\d,]))(?!\.\d)(?!\s*%))");
    return kTokens;
}

QList<Token> tokensOf(const QString& line) {
    QList<Token> tokens;
    forEachMatch(tokenPattern(), line, [&](const QRegularExpressionMatch& m) {
        Token token;
        if (m.hasCaptured(1)) {
            token.kind = Token::Kind::Rate;
            token.rate = m.captured(1).toInt();
        } else if (m.hasCaptured(2)) {
            token.kind = Token::Kind::Rate;
            token.rate = 8;
        } else if (m.hasCaptured(3)) {
            token.kind = Token::Kind::Rate;
            token.rate = 10;
        } else if (m.hasCaptured(4)) {
            token.role = Role::IncludedTax;
        } else if (m.hasCaptured(5)) {
            token.role = Role::Tax;
        } else if (m.hasCaptured(6)) {
            token.role = Role::IncludedBase;
        } else if (m.hasCaptured(7)) {
            token.role = Role::ExcludedBase;
        } else if (m.hasCaptured(8)) {
            token.role = Role::Base;
        } else if (m.hasCaptured(9)) {
            token.role = Role::Subtotal;
        } else if (m.hasCaptured(10)) {
            token.kind = Token::Kind::RateColumn;
        } else {
            token.kind = Token::Kind::Amount;
            token.amount = m.captured(11).remove(u',').toLongLong();
        }
        tokens.append(token);
    });
    return tokens;
}

// What the text says of one rate, the first printed figure of each kind winning.
struct RateFigures {
    std::optional<qint64> base;
    std::optional<qint64> tax;
    Inclusion inclusion = Inclusion::Unknown;
};

class TaxCollector {
public:
    // A figure with its role for `rate` (0: no rate printed with it).
    void add(int rate, Role role, qint64 amount) {
        if (rate == 0) {
            if (role == Role::Subtotal && !subtotal_) {
                subtotal_ = amount;
            } else if ((role == Role::Tax || role == Role::IncludedTax) && !unratedTax_) {
                unratedTax_ = amount;
                unratedIncluded_ = role == Role::IncludedTax;
            }
            return;
        }
        RateFigures& figures = rates_[rate];
        switch (role) {
            case Role::Base:
            case Role::Subtotal:
                setOnce(figures.base, amount);
                break;
            case Role::ExcludedBase:
                setOnce(figures.base, amount);
                markOnce(figures, Inclusion::Excluded);
                break;
            case Role::IncludedBase:
                setOnce(figures.base, amount);
                markOnce(figures, Inclusion::Included);
                break;
            case Role::Tax:
                setOnce(figures.tax, amount);
                break;
            case Role::IncludedTax:
                setOnce(figures.tax, amount);
                markOnce(figures, Inclusion::Included);
                break;
            case Role::None:
                break;
        }
    }

    QList<RateTax> result(std::optional<qint64> total) {
        placeUnratedTax(total);
        QList<RateTax> rates;
        for (auto it = rates_.cbegin(); it != rates_.cend(); ++it) {
            const RateFigures& figures = it.value();
            if (!figures.base && !figures.tax) {
                continue;
            }
            RateTax rate{it.key(), figures.base, figures.tax, false};
            rate.included = figures.inclusion == Inclusion::Included;
            // Unmarked: the reading under which the tax fits its base.
            if (figures.inclusion == Inclusion::Unknown && figures.base && figures.tax &&
                !taxMatchesRate(*figures.base, it.key(), false, *figures.tax) &&
                taxMatchesRate(*figures.base, it.key(), true, *figures.tax)) {
                rate.included = true;
            }
            rates.append(rate);
        }
        // 10 % first.
        std::reverse(rates.begin(), rates.end());
        return rates;
    }

private:
    static void setOnce(std::optional<qint64>& slot, qint64 amount) {
        if (!slot) {
            slot = amount;
        }
    }

    static void markOnce(RateFigures& figures, Inclusion inclusion) {
        if (figures.inclusion == Inclusion::Unknown) {
            figures.inclusion = inclusion;
        }
    }

    // A tax printed without its rate belongs to the one rate still without a tax, or, with no
    // rate printed at all, to the rate whose share of the total (or the 小計) it is.
    void placeUnratedTax(std::optional<qint64> total) {
        if (!unratedTax_) {
            return;
        }
        const qint64 tax = *unratedTax_;
        const Inclusion inclusion = unratedIncluded_ ? Inclusion::Included : Inclusion::Unknown;
        if (!rates_.isEmpty()) {
            QList<int> withoutTax;
            for (auto it = rates_.cbegin(); it != rates_.cend(); ++it) {
                if (!it->tax) {
                    withoutTax.append(it.key());
                }
            }
            if (withoutTax.size() == 1) {
                RateFigures& figures = rates_[withoutTax.first()];
                figures.tax = tax;
                markOnce(figures, inclusion);
            }
            return;
        }
        for (const int rate : {10, 8}) {
            if (!unratedIncluded_) {
                const std::optional<qint64> base =
                    subtotal_ ? subtotal_
                              : (total ? std::optional<qint64>(*total - tax) : std::nullopt);
                if (base && taxMatchesRate(*base, rate, false, tax)) {
                    rates_[rate] = {base, tax, Inclusion::Excluded};
                    return;
                }
            }
            if (total && taxMatchesRate(*total, rate, true, tax)) {
                rates_[rate] = {total, tax, Inclusion::Included};
                return;
            }
        }
    }

    QMap<int, RateFigures> rates_;
    std::optional<qint64> subtotal_;
    std::optional<qint64> unratedTax_;
    bool unratedIncluded_ = false;
};

bool isColumnRole(Role role) {
    return role != Role::None && role != Role::Subtotal;
}

// The columns a table header names in order (the rate's own column left out), or none when the
// line is no header: at least two amount columns, no figures.
QList<Role> headerColumns(const QList<Token>& tokens) {
    QList<Role> columns;
    for (const Token& token : tokens) {
        if (token.kind == Token::Kind::Amount || token.kind == Token::Kind::Rate) {
            return {};
        }
        if (token.kind == Token::Kind::Word && isColumnRole(token.role)) {
            columns.append(token.role);
        }
    }
    return columns.size() >= 2 ? columns : QList<Role>();
}

// A table row: the rate, then exactly one amount per column.
bool isTableRow(const QList<Token>& tokens, qsizetype columns) {
    if (tokens.size() != columns + 1 || tokens[0].kind != Token::Kind::Rate) {
        return false;
    }
    return std::all_of(tokens.cbegin() + 1, tokens.cend(),
                       [](const Token& t) { return t.kind == Token::Kind::Amount; });
}

// A line of words and figures: each amount is what the nearest word before it says, for the
// rate printed before it (or, before any rate, the line's first).
void readLine(const QList<Token>& tokens, TaxCollector& collector) {
    int lineRate = 0;
    for (const Token& token : tokens) {
        if (token.kind == Token::Kind::Rate) {
            lineRate = token.rate;
            break;
        }
    }
    int rate = 0;
    Role role = Role::None;
    for (const Token& token : tokens) {
        switch (token.kind) {
            case Token::Kind::Rate:
                rate = token.rate;
                break;
            case Token::Kind::Word:
                role = token.role;
                break;
            case Token::Kind::RateColumn:
                break;
            case Token::Kind::Amount:
                if (role != Role::None) {
                    collector.add(rate != 0 ? rate : lineRate, role, token.amount);
                    role = Role::None;
                }
                break;
        }
    }
}

// Only 10 % and 8 % are this country's rates; another rate's line is left out.
bool hasForeignRate(const QString& line) {
    static const QRegularExpression kRate = compileEcmaPattern(uR"((?<![\d.,])(\d{1,2})\s*%)");
    bool foreign = false;
    forEachMatch(kRate, line, [&](const QRegularExpressionMatch& m) {
        const int rate = m.captured(1).toInt();
        foreign = foreign || (rate != 10 && rate != 8);
    });
    return foreign;
}

}  // namespace

bool taxMatchesRate(qint64 base, int rate, bool included, qint64 tax) {
    const qint64 numerator = base * rate;
    const qint64 denominator = included ? 100 + rate : 100;
    const qint64 down = numerator / denominator;
    const qint64 up = (numerator + denominator - 1) / denominator;
    // Rounding to nearest gives one of the two.
    return base >= 0 && (tax == down || tax == up);
}

QList<TaxFinding> checkTaxes(const QList<RateTax>& rates, std::optional<qint64> total) {
    QList<TaxFinding> findings;
    bool complete = !rates.isEmpty();
    qint64 sum = 0;
    for (const RateTax& rate : rates) {
        if (rate.base && rate.tax &&
            !taxMatchesRate(*rate.base, rate.rate, rate.included, *rate.tax)) {
            findings.append({TaxFinding::Problem::TaxOffRate, rate.rate});
        }
        if (!rate.base || (!rate.included && !rate.tax)) {
            complete = false;
        } else {
            sum += *rate.base + (rate.included ? 0 : *rate.tax);
        }
    }
    if (total && complete && sum != *total) {
        findings.append({TaxFinding::Problem::SumOffTotal, 0});
    }
    return findings;
}

TaxBreakdown readTaxes(const QString& receiptText, std::optional<qint64> total) {
    const QString text = withoutLoneSurrogates(receiptText);
    TaxCollector collector;
    QList<Role> columns;
    for (const QStringView view : QStringView(text).split(u'\n')) {
        const QString line = view.toString();
        if (hasForeignRate(line)) {
            columns.clear();
            continue;
        }
        const QList<Token> tokens = tokensOf(line);
        if (tokens.isEmpty()) {
            continue;
        }
        if (!columns.isEmpty() && isTableRow(tokens, columns.size())) {
            for (qsizetype at = 0; at < columns.size(); ++at) {
                collector.add(tokens[0].rate, columns[at], tokens[at + 1].amount);
            }
            continue;
        }
        columns = headerColumns(tokens);
        if (columns.isEmpty()) {
            readLine(tokens, collector);
        }
    }
    TaxBreakdown breakdown;
    breakdown.rates = collector.result(total);
    breakdown.findings = checkTaxes(breakdown.rates, total);
    return breakdown;
}

}  // namespace quillory::reading
