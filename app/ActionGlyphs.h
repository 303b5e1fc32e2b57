#pragma once
#include <QColor>
#include <QIcon>
#include <QString>

// A ribbon glyph: a symbol drawn white on a rounded tile of the given colour.
QIcon RibbonGlyph(const QString &symbol, const QColor &tile);
