#pragma once
// The base of the document entry windows that keep their lines in a temporary table of the
// shared connection: the line grid on that table (typed cells go through SetLineValue, the last
// line stays blank for the next item), header records chosen through lookups, required fields
// checked in screen order, and the save as one unit of work followed by the optional document
// print and the opener's callback.

#include "data/DocumentSave.h"
#include "framework/TransaksiForm.h"

#include <functional>

class QCheckBox;
class QFormLayout;
class QLineEdit;
class QToolButton;
class TDBGrid;
class TOvDataSet;

// A header record chosen through a lookup: the key kept by the window and the text shown.
struct THeaderField {
  QLineEdit *edit = nullptr;
  QToolButton *button = nullptr;
  QVariant key;
};

class TfrmEntry : public TfrmTransaksi {
  Q_OBJECT
public:
  // tempTable: the lines' temporary table; lineKey: its key column; blankLine: the column list and
  // values of an empty line, "(kodebarang) values ('')".
  TfrmEntry(const QString &tempTable, const QString &lineKey, const QString &blankLine, QObject *owner = nullptr,
            QWidget *parent = nullptr);

  const QString TempTable;
  const QString LineKey;
  TOvDataSet *qryTemp;
  TDBGrid *dbgTemp;
  QCheckBox *chkCetakNota;
  QString DocumentNumber;            // empty for a new document
  std::function<void()> OnSaved;     // the opener's callback after a save

  // Re-reads the lines, keeping one blank line at the end for the next item.
  void RefreshTemp();
  // A typed cell of the line in row: a code picks the item (PilihBarang), any other field is
  // written into the line, which is then recomputed (LineChanged), and the totals follow.
  void SetLineValue(int row, const QString &field, const QVariant &value);
  // Removes the line in row (not the blank one) and recomputes the totals.
  void DeleteLine(int row);
  void SetHeader(THeaderField &field, const QVariant &key, const QString &text);
  // Saves through steps as one unit of work, tells the user, prints the document of printKind
  // when chkCetakNota is ticked, closes and calls OnSaved.
  void SaveAndClose(const TSaveSteps &steps, int printKind);

  virtual void HitungTotal() {}

protected:
  // The item typed for the line with this key, or searched for when the keyword is empty.
  virtual void PilihBarang(const QVariant &lineKey, const QString &keyword) = 0;
  // After a field of the line was written: recompute what depends on it.
  virtual void LineChanged(const QVariant & /*lineKey*/, const QString & /*field*/) {}
  // An edit with its search button in the header form.
  THeaderField AddHeaderField(QFormLayout *form, const QString &editName, const QString &label,
                              const QString &buttonName);
  // The field's search button runs handler as a user action.
  void OnClick(const THeaderField &field, std::function<void()> handler);
  // The value of a field of the line with this key.
  QVariant LineValue(const QVariant &lineKey, const QString &field) const;
  void UpdateLine(const QVariant &lineKey, const QStringList &fields, const QVariantList &values);
  QString LineWhere(const QVariant &lineKey) const;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // Enter in the line grid: the item search on a blank code, else the next column to fill.
  void dbgTempEnter();
  const QString m_blankLine;
};

// A header key as SQL text: null when unset.
QString KeyText(const QVariant &key);

// A number typed into a grid cell, in the workstation's form ("1.250,5") or plain ("1250.5").
double ParseNumber(const QVariant &value);
