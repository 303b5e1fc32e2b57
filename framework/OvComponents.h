#pragma once
// Small stateless routines the windows use: finding and closing windows, emptying input controls,
// button glyphs with their grey copies, grid columns and check-box cells, and the display formats
// of a data set's fields.

#include "data/OvDataSet.h"

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class QAbstractButton;
class QObject;
class QPainter;
class QRect;
class QWidget;
class TDBGrid;
class TImageList;
class TfrmBase;

// --- windows -----------------------------------------------------------------------------------
// Windows are the TfrmBase windows alive, scanned from the last created to the first. Owner is the
// owner given at creation (qApp for browse windows, none for lookups). The class name is the
// window's Qt class name, compared case-sensitively.
bool IsFormOpen(const QString &className, QObject *owner, bool sameOwner);
void CloseFormsByClass(const QString &className, QObject *owner, bool sameOwner);
// Closes and releases every window except keep and the main window, MDI children included.
void CloseAllForms(QWidget *keep);

// --- controls ----------------------------------------------------------------------------------
// Empties every input control inside container, descending into panels, tabs and group boxes.
void ClearControls(QWidget *container);
// The button's glyph becomes image imageIndex of imageList, with a grey copy for the disabled
// state; a picture label gets the image alone. Nothing happens without a control or a list.
void SetButtonGlyph(QWidget *control, const TImageList *imageList, int imageIndex);
// Buttons bound to an action (QToolButton::defaultAction) with an image index ("imageIndex"
// property of the action) get that image of the button images with its grey copy.
void SetActionGlyphs(const QList<QAbstractButton *> &buttons);
// Twice as wide, 24 bits per pixel: the right half is the left half in grey, each pixel's three
// channels becoming (red + green + blue) div 3.
QImage MakeDisabledGlyph(const QImage &glyph);
// An icon of the image with its grey copy (MakeDisabledGlyph) as the disabled picture.
QIcon GlyphIcon(const QPixmap &image);

// A date picker with a calendar drop-down showing Indonesian month and day names in format (Qt
// pattern, "dd MMMM yyyy").
class QDateEdit;
QDateEdit *NewDatePicker(const QString &name, const QString &format, QWidget *parent);

// --- grids -------------------------------------------------------------------------------------
// Paints a check box for a cell whose column field is one of fieldNames (case-insensitive):
// greyed when the value is null, else checked by the matching entry of checked. Returns false
// (and paints nothing) when the arrays differ in length or the field is not listed.
bool DrawGridCheckBox(const QStringList &fieldNames, const QVector<bool> &checked, const QString &columnField,
                      const QVariant &value, const QRect &rect, QPainter *painter, QWidget *grid);
// Widens column columnIndex (negative: the last) to the space the other visible columns leave,
// minus 13 pixels, but not below minWidth.
void FitGridColumn(TDBGrid *grid, int columnIndex, int minWidth);
// Shows every column, then hides the listed ones.
void ShowGridColumns(TDBGrid *grid, const QVector<int> &hidden);

// --- field formats -----------------------------------------------------------------------------
// Formats are kept with the data set (they survive refreshes). Once set, every field shows the
// format of its type: dates "dd MMM yyyy", times "HH:nn", date-times "dd MMM yyyy HH:nn",
// integers ",0" (edit "0"), floats ",0." (edit "0.####"); small integers and other types show
// their plain text. fieldNames[i] then gets display format formats[i] when it is a date, time or
// numeric field. A call replaces the overrides of the previous one.
void SetFieldFormats(TOvDataSet *dataSet, const QStringList &fieldNames = {}, const QStringList &formats = {});
// The display and edit format of a field; empty when the data set has no formats or the type
// keeps its plain text.
QString FieldDisplayFormat(const TOvDataSet *dataSet, int field);
QString FieldEditFormat(const TOvDataSet *dataSet, int field);
// A value as text under a display format: number patterns such as ",0", "#,##0.00", "0.####"
// (thousands and decimal separators of the workstation: Indonesian), or date patterns of
// FormatDateTime. An empty format gives the plain text (FieldPlainText).
QString FormatFieldValue(const QVariant &value, const QString &format);
// The plain text of a value: text as stored, numbers without thousands separators, dates in the
// short date format. Appends to out, which callers reuse between rows.
void AppendPlainText(QString &out, const QVariant &value);
QString FieldPlainText(const QVariant &value);
