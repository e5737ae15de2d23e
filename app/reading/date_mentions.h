#pragma once
// Every place a date is written in a receipt text, with where it stands: the Japanese, ISO
// and slashed forms, and the English and European ones ("August 3 , 2014", "7. Mai 2014",
// "02 Juillet 2015", "05.03.2018", "17/02/2020"), so that a proposal can weigh its label.

#include <QList>
#include <QString>

namespace quillory::reading {

struct DateMention {
    qsizetype at = 0;      // where the date starts in the text
    qsizetype end = 0;     // one past its last character
    QString date;          // "YYYYMMDD", a real calendar day
    bool numeric = false;  // "NN/NN/YYYY" or "NN-NN-YYYY": read by the document's order
};

// True when the document writes numeric dates day first: a "NN/NN/YYYY" whose first number
// can only be a day and none whose second can only be; with no such evidence, when the text
// is in a European language (its invoice words) rather than English.
bool readsDayFirst(const QString& text);

// The mentions in text order; a "NN/NN/YYYY" is read day first when `dayFirst`, else month
// first. Overlapping forms yield the longest mention only.
QList<DateMention> dateMentions(const QString& text, bool dayFirst);

}  // namespace quillory::reading
