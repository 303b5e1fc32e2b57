/*
 * Gathers stateless helpers the windows share. Window lookups and closers scan TfrmBase::OpenForms
 * from newest to oldest and match on Qt class name and owner. Glyph helpers build a side-by-side
 * normal and grey image and split it back into two icon states. Field formats live in a
 * TFieldFormats child object of the data set, so they last as long as it does; FieldDisplayFormat
 * consults its overrides before the type's default pattern, and FormatFieldValue renders values
 * through formatNumber or FormatDateTime, falling back to the plain-text writers at the end of the
 * file.
 */
#include "framework/OvComponents.h"

#include <algorithm>
#include <QDateEdit>
#include <QLocale>

#include "data/OvFunctions.h"
#include "framework/BaseForm.h"
#include "framework/DBGrid.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QTextEdit>
#include <QToolButton>
#include <cmath>

// --- windows -----------------------------------------------------------------------------------

namespace {

// The class name must match exactly; sameOwner false selects every window whose owner differs from
// owner.
bool formMatches(const TfrmBase *form, const QString &className, QObject *owner, bool sameOwner) {
  return className == QLatin1String(form->metaObject()->className()) &&
         (sameOwner ? form->Owner() == owner : form->Owner() != owner);
}

}  // namespace

bool IsFormOpen(const QString &className, QObject *owner, bool sameOwner) {
  const QList<TfrmBase *> &forms = TfrmBase::OpenForms();
  for (int i = forms.size() - 1; i >= 0; --i)
    if (formMatches(forms[i], className, owner, sameOwner)) return true;
  return false;
}

// Walks a copy of the open list, so windows leaving it while closing do not shift the loop;
// deleteLater defers destruction until control returns to the event loop.
void CloseFormsByClass(const QString &className, QObject *owner, bool sameOwner) {
  const QList<TfrmBase *> forms = TfrmBase::OpenForms();
  for (int i = forms.size() - 1; i >= 0; --i)
    if (formMatches(forms[i], className, owner, sameOwner)) {
      forms[i]->Close();
      forms[i]->deleteLater();
    }
}

void CloseAllForms(QWidget *keep) {
  const QList<TfrmBase *> forms = TfrmBase::OpenForms();
  for (TfrmBase *form : forms) {
    if (form == keep) continue;
    form->Close();
    form->deleteLater();
  }
  // A keep passed as either the form or the sub-window hosting it survives this pass.
  if (QMdiArea *mdi = MainMdiArea())
    for (QMdiSubWindow *sub : mdi->subWindowList())
      if (sub != keep && sub->widget() != keep) sub->close();
}

// --- controls ----------------------------------------------------------------------------------

void ClearControls(QWidget *container) {
  // Walks direct children and recurses into plain containers; a null container does nothing.
  if (!container) return;
  // Reset on each recursion, so only the first radio button met in each container gets checked and
  // later ones are left untouched.
  bool firstRadio = true;
  for (QObject *child : container->children()) {
    auto *w = qobject_cast<QWidget *>(child);
    if (!w) continue;
    // Order matters: date edits are caught before the spin box exclusion below, and radio and
    // check boxes before the button exclusion.
    if (auto *e = qobject_cast<QLineEdit *>(w)) e->clear();
    else if (auto *m = qobject_cast<QPlainTextEdit *>(w)) m->clear();
    else if (auto *t = qobject_cast<QTextEdit *>(w)) t->clear();
    else if (auto *d = qobject_cast<QDateTimeEdit *>(w)) d->setDateTime(QDateTime::currentDateTime());
    else if (auto *s = qobject_cast<QSpinBox *>(w)) s->setValue(0);
    else if (auto *ds = qobject_cast<QDoubleSpinBox *>(w)) ds->setValue(0);
    else if (auto *r = qobject_cast<QRadioButton *>(w)) {
      if (firstRadio) r->setChecked(true);
      firstRadio = false;
    } else if (auto *c = qobject_cast<QCheckBox *>(w)) c->setChecked(false);
    else if (auto *cb = qobject_cast<QComboBox *>(w)) {
      // Index -1 leaves no item selected; an editable combo also loses its typed text.
      cb->setCurrentIndex(-1);
      if (cb->isEditable()) cb->clearEditText();
    } else if (!qobject_cast<QAbstractSpinBox *>(w) && !qobject_cast<QAbstractButton *>(w)) {
      // Spin boxes and buttons are not descended into, so their internal children, such as a spin
      // box's line edit, stay intact.
      ClearControls(w);
    }
  }
}

QImage MakeDisabledGlyph(const QImage &glyph) {
  // Converting to ARGB32 first lets each scan line be read as QRgb values whatever the source
  // format.
  const QImage src = glyph.convertToFormat(QImage::Format_ARGB32);
  QImage out(src.width() * 2, src.height(), QImage::Format_ARGB32);
  out.fill(Qt::transparent);
  for (int y = 0; y < src.height(); ++y) {
    const QRgb *in = reinterpret_cast<const QRgb *>(src.constScanLine(y));
    QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
    for (int x = 0; x < src.width(); ++x) {
      const QRgb p = in[x];
      // Grey is the plain average with alpha kept: (90, 120, 150, 255) becomes (120, 120, 120,
      // 255).
      const int grey = (qRed(p) + qGreen(p) + qBlue(p)) / 3;
      line[x] = p;
      line[src.width() + x] = qRgba(grey, grey, grey, qAlpha(p));
    }
  }
  return out;
}

QIcon GlyphIcon(const QPixmap &image) {
  if (image.isNull()) return QIcon();
  const QImage both = MakeDisabledGlyph(image.toImage());
  // Each half is the source width, since MakeDisabledGlyph doubled it.
  const int w = both.width() / 2;
  QIcon icon;
  icon.addPixmap(QPixmap::fromImage(both.copy(0, 0, w, both.height())), QIcon::Normal);
  icon.addPixmap(QPixmap::fromImage(both.copy(w, 0, w, both.height())), QIcon::Disabled);
  return icon;
}

void SetButtonGlyph(QWidget *control, const TImageList *imageList, int imageIndex) {
  if (!control || !imageList) return;
  if (auto *button = qobject_cast<QAbstractButton *>(control)) {
    button->setIcon(GlyphIcon(imageList->Image(imageIndex)));
    // Icons are drawn at 16 by 16 whatever size the list's image has.
    button->setIconSize(QSize(16, 16));
  } else if (auto *picture = qobject_cast<QLabel *>(control)) {
    picture->setPixmap(imageList->Image(imageIndex));
  }
}

void SetActionGlyphs(const QList<QAbstractButton *> &buttons) {
  for (QAbstractButton *b : buttons) {
    auto *tool = qobject_cast<QToolButton *>(b);
    QAction *action = tool ? tool->defaultAction() : nullptr;
    if (!action) continue;
    bool ok = false;
    // The property must convert to an int of zero or more; a missing property fails the conversion
    // and the icon stays as it is.
    const int index = action->property("imageIndex").toInt(&ok);
    if (ok && index >= 0) action->setIcon(GlyphIcon(ButtonImages().Image(index)));
  }
}

// --- grids -------------------------------------------------------------------------------------

bool DrawGridCheckBox(const QStringList &fieldNames, const QVector<bool> &checked, const QString &columnField,
                      const QVariant &value, const QRect &rect, QPainter *painter, QWidget *grid) {
  // Returns false without painting when names and flags differ in length, the column has no field
  // or there is no painter.
  if (fieldNames.size() != checked.size() || columnField.isEmpty() || !painter) return false;
  // The field name is escaped and anchored, so it must equal a whole listed name,
  // case-insensitively, with characters such as '.' taken literally.
  const int i = fieldNames.indexOf(QRegularExpression(
      "^" + QRegularExpression::escape(columnField) + "$", QRegularExpression::CaseInsensitiveOption));
  if (i < 0) return false;
  QStyleOptionButton opt;
  // A 13 by 13 box is centred on the cell.
  opt.rect = QRect(0, 0, 13, 13);
  opt.rect.moveCenter(rect.center());
  opt.state = QStyle::State_Enabled;
  // A null value replaces the state with NoChange alone, drawing the partial check; otherwise the
  // enabled box is on or off by checked[i].
  if (value.isNull()) opt.state = QStyle::State_NoChange;
  else opt.state |= checked[i] ? QStyle::State_On : QStyle::State_Off;
  QStyle *style = grid ? grid->style() : QApplication::style();
  style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &opt, painter, grid);
  return true;
}

void FitGridColumn(TDBGrid *grid, int columnIndex, int minWidth) {
  // A null grid counts as zero columns, so nothing happens; an index past the last column is
  // ignored too.
  const int count = grid ? grid->ColumnCount() : 0;
  if (count == 0 || columnIndex >= count) return;
  const int column = columnIndex < 0 ? count - 1 : columnIndex;
  // Width 500 with other visible columns of 100 and 150 leaves 500 - 101 - 151 = 248, and the
  // column gets max(235, minWidth).
  int left = grid->contentsRect().width();
  for (int c = 0; c < count; ++c)
    if (c != column && !grid->isColumnHidden(c)) left -= grid->columnWidth(c) + 1;
  grid->SetColumnWidth(column, std::max(left - 13, minWidth));
}

void ShowGridColumns(TDBGrid *grid, const QVector<int> &hidden) {
  if (!grid) return;
  // Every column is set, so columns hidden earlier reappear unless listed.
  for (int c = 0; c < grid->ColumnCount(); ++c) grid->setColumnHidden(c, hidden.contains(c));
}

// --- field formats -----------------------------------------------------------------------------

namespace {

struct TFieldFormat {
  QString display;
  QString edit;
};

// The formats of one data set, kept as a child object of it so they live as long as it does.
class TFieldFormats : public QObject {
public:
  explicit TFieldFormats(TOvDataSet *parent) : QObject(parent) { setObjectName("FieldFormats"); }
  QHash<QString, QString> overrides;  // display format by lower-case field name
};

TFieldFormats *formatsOf(const TOvDataSet *dataSet) {
  // Looks only among direct children by name; null until SetFieldFormats has run on this data set.
  return dataSet ? dataSet->findChild<TFieldFormats *>("FieldFormats", Qt::FindDirectChildrenOnly) : nullptr;
}

// Integers with a declared length of 1 to 6 get no format, so they show without thousands
// separators.
bool isSmallInteger(const TFieldDef &f) { return f.kind == NFieldKind::fkInteger && f.length > 0 && f.length <= 6; }

TFieldFormat typeFormat(const TFieldDef &f) {
  switch (f.kind) {
  // Dates in lists read as the period lists show them: "12 Desember 2026".
  case NFieldKind::fkDate: return {"dd mmmm yyyy", {}};
  case NFieldKind::fkTime: return {"HH:nn", {}};
  case NFieldKind::fkDateTime: return {"dd mmmm yyyy HH:nn", {}};
  case NFieldKind::fkInteger:
    if (isSmallInteger(f)) return {};
    // Other integers group thousands for display, so 1234567 shows as 1.234.567, and edit as plain
    // digits.
    return {",0", "0"};
  case NFieldKind::fkFloat: {
    // The decimals the value has, up to the column's scale (at most 4): 0,25 kg is not 0.
    const int scale = f.decimals > 0 && f.decimals < 31 ? std::min(f.decimals, 4) : 4;
    // A scale of 2 gives ",0.##", so 0.25 shows "0,25" and 3 shows "3"; a scale of 0 or out of
    // range falls back to four places.
    return {",0." + QString(scale, '#'), "0.####"};
  }
  default: return {};
  }
}

// Overrides from SetFieldFormats apply only to these kinds; one given for a text field is ignored.
bool formattable(const TFieldDef &f) {
  switch (f.kind) {
  case NFieldKind::fkDate: case NFieldKind::fkTime: case NFieldKind::fkDateTime:
  case NFieldKind::fkInteger: case NFieldKind::fkFloat:
    return true;
  default:
    return false;
  }
}

// Number patterns: '0' a digit always shown, '#' a digit when needed, ',' thousands separators,
// '.' the decimal point; text around the digits is kept.
QString formatNumber(double value, const QString &format) {
  // Only the first ';' section is used; later sections are ignored.
  const QString f = format.section(';', 0, 0);
  // The body runs from the first to the last pattern character; text around it becomes prefix and
  // suffix with quote characters removed, so "\"Rp \"#,##0" prefixes "Rp ".
  const int first = f.indexOf(QRegularExpression("[0#,.]"));
  const int last = f.lastIndexOf(QRegularExpression("[0#,.]"));
  // A format without pattern characters is returned as literal text, whatever the value.
  if (first < 0) return f;
  const QString prefix = QString(f.left(first)).remove('"').remove('\'');
  const QString suffix = QString(f.mid(last + 1)).remove('"').remove('\'');
  const QString body = f.mid(first, last - first + 1);
  const bool thousands = body.contains(',');
  const int point = body.indexOf('.');
  const QString frac = point < 0 ? QString() : body.mid(point + 1);
  // Each '0' after the point is a decimal always kept, each '#' one dropped when it is a trailing
  // zero.
  const int minFrac = int(frac.count('0'));
  const int maxFrac = minFrac + int(frac.count('#'));
  // 12500.5 under ",0.##": digits are "12500.50", the trailing zero is chopped to "5", grouping
  // gives "12.500", and the result is "12.500,5".
  QString digits = QString::number(std::fabs(value), 'f', maxFrac);
  QString intPart = digits.section('.', 0, 0);
  QString fracPart = digits.section('.', 1, 1);
  while (fracPart.size() > minFrac && fracPart.endsWith('0')) fracPart.chop(1);
  const QString intBody = point < 0 ? body : body.left(point);
  // A zero integer part is dropped when the integer pattern has no '0': 0.5 under "#.##" prints
  // ",5".
  if (intPart == "0" && !intBody.contains('0')) intPart.clear();
  // Separators come from the Indonesian locale, not the workstation: '.' groups thousands and ','
  // marks decimals.
  static const QLocale locale(QLocale::Indonesian, QLocale::Indonesia);
  if (thousands)
    for (int i = intPart.size() - 3; i > 0; i -= 3) intPart.insert(i, locale.groupSeparator());
  QString out = intPart;
  if (!fracPart.isEmpty()) out += locale.decimalPoint() + fracPart;
  // The minus goes before the prefix and appears only when a non-zero digit survives rounding, so
  // -0.001 under ",0" prints "0".
  const bool negative = value < 0 && (!intPart.isEmpty() || !fracPart.isEmpty()) &&
                        QString(intPart + fracPart).contains(QRegularExpression("[1-9]"));
  return (negative ? "-" : "") + prefix + out + suffix;
}

// The workstation's short date pattern, compiled once into its parts (numbers and names).
struct TShortDate {
  enum Part { pDay, pDay2, pDayName, pLongDayName, pMonth, pMonth2, pMonthName, pLongMonthName, pYear2, pYear4, pText };
  QVector<QPair<Part, QString>> parts;
  QStringList dayNames[2], monthNames[2];  // short, long; index 0 = Monday / January
  // Built once from QLocale::system() through the function-static in appendShortDate, so later
  // changes to the system locale are not picked up.
  TShortDate() {
    const QLocale loc = QLocale::system();
    for (int i = 1; i <= 7; ++i) {
      dayNames[0] << loc.dayName(i, QLocale::ShortFormat);
      dayNames[1] << loc.dayName(i, QLocale::LongFormat);
    }
    for (int i = 1; i <= 12; ++i) {
      monthNames[0] << loc.monthName(i, QLocale::ShortFormat);
      monthNames[1] << loc.monthName(i, QLocale::LongFormat);
    }
    // A pattern such as "dd/MM/yyyy" compiles to pDay2, "/", pMonth2, "/", pYear4.
    const QString f = loc.dateFormat(QLocale::ShortFormat);
    for (int i = 0; i < f.size();) {
      const QChar c = f[i];
      int n = 1;
      while (i + n < f.size() && f[i + n] == c) ++n;
      if (c == 'd') parts.append(qMakePair(n == 1 ? pDay : n == 2 ? pDay2 : n == 3 ? pDayName : pLongDayName, QString()));
      else if (c == 'M') parts.append(qMakePair(n == 1 ? pMonth : n == 2 ? pMonth2 : n == 3 ? pMonthName : pLongMonthName, QString()));
      else if (c == 'y') parts.append(qMakePair(n <= 2 ? pYear2 : pYear4, QString()));
      else if (c == '\'') {
        // Quoted text is kept literally up to the closing quote, or to the end when unclosed; n
        // then skips past both quotes.
        int j = f.indexOf('\'', i + 1);
        if (j < 0) j = f.size();
        parts.append(qMakePair(pText, f.mid(i + 1, j - i - 1)));
        n = j - i + 1;
      } else parts.append(qMakePair(pText, f.mid(i, n)));
      i += n;
    }
  }
};

// Writes digits right to left into a 24-slot buffer, pads with zeros to minDigits, then adds the
// sign: (7, 2) gives "07" and (-5, 3) gives "-005".
void appendNumber(QString &out, qint64 n, int minDigits = 1) {
  char16_t buf[24];
  int pos = 24;
  const bool negative = n < 0;
  // Negating in unsigned arithmetic keeps the most negative qint64 representable.
  quint64 u = negative ? quint64(0) - quint64(n) : quint64(n);
  do {
    buf[--pos] = char16_t(u'0' + u % 10);
    u /= 10;
  } while (u);
  while (24 - pos < minDigits) buf[--pos] = u'0';
  if (negative) buf[--pos] = u'-';
  out.append(reinterpret_cast<const QChar *>(buf + pos), 24 - pos);
}

void appendShortDate(QString &out, const QDate &d) {
  static const TShortDate format;
  int year = 0, month = 0, day = 0;
  d.getDate(&year, &month, &day);
  for (const auto &[part, text] : format.parts) {
    switch (part) {
    case TShortDate::pDay: appendNumber(out, day); break;
    case TShortDate::pDay2: appendNumber(out, day, 2); break;
    // dayOfWeek is 1 for Monday, matching index 0 of the name lists.
    case TShortDate::pDayName: out += format.dayNames[0][d.dayOfWeek() - 1]; break;
    case TShortDate::pLongDayName: out += format.dayNames[1][d.dayOfWeek() - 1]; break;
    case TShortDate::pMonth: appendNumber(out, month); break;
    case TShortDate::pMonth2: appendNumber(out, month, 2); break;
    case TShortDate::pMonthName: out += format.monthNames[0][month - 1]; break;
    case TShortDate::pLongMonthName: out += format.monthNames[1][month - 1]; break;
    // Two-digit years are the year modulo 100, zero-padded, so years ending in 5 print as "05".
    case TShortDate::pYear2: appendNumber(out, year % 100, 2); break;
    case TShortDate::pYear4: appendNumber(out, year, 4); break;
    case TShortDate::pText: out += text; break;
    }
  }
}

void appendTime(QString &out, const QTime &t) {
  appendNumber(out, t.hour(), 2);
  out += QLatin1Char(':');
  appendNumber(out, t.minute(), 2);
  out += QLatin1Char(':');
  appendNumber(out, t.second(), 2);
}

}  // namespace

// Creates the formats object on the first call and reuses it after; overrides are keyed by
// lower-case name and pair up only as far as the shorter list reaches.
void SetFieldFormats(TOvDataSet *dataSet, const QStringList &fieldNames, const QStringList &formats) {
  if (!dataSet) return;
  TFieldFormats *f = formatsOf(dataSet);
  if (!f) f = new TFieldFormats(dataSet);
  f->overrides.clear();
  for (int i = 0; i < fieldNames.size() && i < formats.size(); ++i) f->overrides.insert(fieldNames[i].toLower(), formats[i]);
}

QString FieldDisplayFormat(const TOvDataSet *dataSet, int field) {
  const TFieldFormats *f = formatsOf(dataSet);
  // Without a formats object, or with an index outside the fields, the field has no format.
  if (!f || field < 0 || field >= dataSet->FieldCount()) return {};
  const TFieldDef &def = dataSet->Field(field);
  if (formattable(def)) {
    auto it = f->overrides.constFind(def.name.toLower());
    if (it != f->overrides.constEnd()) return *it;
  }
  return typeFormat(def).display;
}

QString FieldEditFormat(const TOvDataSet *dataSet, int field) {
  // Edit formats ignore the overrides and always come from the field type.
  if (!formatsOf(dataSet) || field < 0 || field >= dataSet->FieldCount()) return {};
  return typeFormat(dataSet->Field(field)).edit;
}

QString FormatFieldValue(const QVariant &value, const QString &format) {
  if (format.isEmpty() || value.isNull()) return FieldPlainText(value);
  switch (value.typeId()) {
  // Dates get midnight and times a fixed date, so FormatDateTime always receives a full date-time.
  case QMetaType::QDate: return FormatDateTime(format, QDateTime(value.toDate(), QTime(0, 0)));
  case QMetaType::QDateTime: return FormatDateTime(format, value.toDateTime());
  case QMetaType::QTime: return FormatDateTime(format, QDateTime(QDate(1899, 12, 30), value.toTime()));
  case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
  case QMetaType::Double: case QMetaType::Float:
    // Every integer and floating type goes through formatNumber as a double.
    return formatNumber(value.toDouble(), format);
  default:
    return FieldPlainText(value);
  }
}

void AppendPlainText(QString &out, const QVariant &value) {
  switch (value.typeId()) {
  // Missing values and byte arrays add nothing.
  case QMetaType::UnknownType: case QMetaType::Nullptr: case QMetaType::QByteArray:
    return;
  case QMetaType::QString:
    out += *static_cast<const QString *>(value.constData());
    return;
  // Unsigned integers are not listed here and take the toString path in the default case.
  case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::Char:
    appendNumber(out, value.toLongLong());
    return;
  case QMetaType::Double: {
    const double x = value.toDouble();
    // Whole doubles below 1e15 in size print as integers, so 3.0 gives "3"; others, such as 2.5,
    // go through FloatToText.
    if (std::fabs(x) < 1e15 && x == std::trunc(x)) appendNumber(out, qint64(x));
    else out += FloatToText(x);
    return;
  }
  case QMetaType::QDate:
    appendShortDate(out, value.toDate());
    return;
  case QMetaType::QDateTime: {
    const QDateTime dt = value.toDateTime();
    appendShortDate(out, dt.date());
    // A date-time at midnight prints as the date alone.
    if (dt.time() != QTime(0, 0)) {
      out += QLatin1Char(' ');
      appendTime(out, dt.time());
    }
    return;
  }
  case QMetaType::QTime:
    appendTime(out, value.toTime());
    return;
  case QMetaType::Bool:
    out += value.toBool() ? QLatin1String("True") : QLatin1String("False");
    return;
  default:
    // Remaining types print through QVariant::toString, with null values adding nothing.
    if (value.isNull()) return;
    out += value.toString();
  }
}

QString FieldPlainText(const QVariant &value) {
  QString s;
  AppendPlainText(s, value);
  return s;
}

QDateEdit *NewDatePicker(const QString &name, const QString &format, QWidget *parent) {
  auto *d = new QDateEdit(parent);
  d->setObjectName(name);
  d->setCalendarPopup(true);
  // The Indonesian locale gives the calendar and month patterns Indonesian names.
  d->setLocale(QLocale(QLocale::Indonesian));
  d->setDisplayFormat(format);
  return d;
}
