// Two small helpers every window of the program uses while building itself:
// a QString from a UTF-8 literal, and a widget given its objectName.
#pragma once

#include <QString>

namespace qor {

inline QString u(const char* text) { return QString::fromUtf8(text); }

template <class W>
W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

}  // namespace qor
