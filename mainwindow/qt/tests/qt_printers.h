// SPDX-License-Identifier: MIT
// Lets test failures print Qt strings readably, with control characters escaped.
#pragma once

#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"';
  for (const QChar c : text) {
    if (c == QLatin1Char('\r')) *out << "\\r";
    else if (c == QLatin1Char('\n')) *out << "\\n";
    else *out << QString(c).toStdString();
  }
  *out << '"';
}

inline void PrintTo(const QStringList& texts, std::ostream* out) {
  *out << '{';
  for (qsizetype i = 0; i < texts.size(); ++i) {
    if (i > 0) *out << ", ";
    PrintTo(texts[i], out);
  }
  *out << '}';
}
