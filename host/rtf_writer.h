// A small RTF writer for saved result lists: one paragraph per line, a colour
// table of the colours used, bold italic for emphasised words, CP1252 text
// with bytes above 0x7F written as \'xx.
#pragma once

#include <QColor>
#include <QString>
#include <string>
#include <vector>

namespace qor {

struct RtfLine {
    QString text;
    QColor colour;  // invalid: the default colour
    bool emphasis = false;
};

std::string writeRtf(const std::vector<RtfLine>& lines);

}  // namespace qor
