#pragma once
// The base of the document entry windows: the grid on the document's lines (typed cells go through
// SetLineValue, the last line stays blank for the next item), header records chosen through
// lookups, required fields checked in screen order, and the document's save followed by the
// optional print and the opener's callback. The document object holds the data and its rules; the
// window only binds widgets to it.

#include "ui/OvMessages.h"
#include "framework/TransaksiForm.h"

#include <QCoreApplication>
#include <QHash>
#include <functional>

class QBoxLayout;
class QCheckBox;
class QFormLayout;
class QGroupBox;
class QPlainTextEdit;
class TNumberEdit;
class QLineEdit;
class QToolButton;
class TDBGrid;
class TDocument;
struct TDocumentDef;
class TLineTable;
class TOvDataSet;

// A header record chosen through a lookup: the key kept by the window and the text shown.
struct THeaderField {
  QLineEdit *edit = nullptr;
  QToolButton *button = nullptr;
  QVariant key;
};

// What a header lookup chose: its key (null when nothing was chosen) and the text the field shows.
struct THeaderChoice {
  QVariant key;
  QString text;
};
using THeaderLookup = std::function<THeaderChoice(const QString &keyword)>;
// The memo and the document totals under the lines of an invoice, and the amount due in the title.
struct TTotalControls {
  QPlainTextEdit *memo;
  TNumberEdit *subTotal, *diskPersen, *diskNominal, *diskNilai, *total;
};

class TfrmEntry : public TfrmTransaksi {
  Q_OBJECT
public:
  // objectName: "frmJualBarang"; caption: the window's title and title bar ("Penjualan").
  TfrmEntry(const QString &objectName, const QString &caption, QObject *owner = nullptr, QWidget *parent = nullptr);

  std::function<void()> OnSaved;     // the opener's callback after a save
  // The kind of document the window edits.
  const TDocumentDef &DocumentKind() const;

  // Re-reads the lines, keeping one blank line at the end for the next item.
  void RefreshTemp();
  // A typed cell of the line in row: a code picks the item (PilihBarang), any other field is
  // written into the line, which the document then recomputes (its notice is shown), and the totals
  // follow.
  void SetLineValue(int row, const QString &field, const QVariant &value);
  // Removes the line in row (not the blank one) and recomputes the totals.
  void DeleteLine(int row);
  void SetHeader(THeaderField &field, const QVariant &key, const QString &text);
  // A lookup's choice into the field; nothing changes when nothing was chosen.
  void SetHeader(THeaderField &field, const THeaderChoice &choice);
  // Saves the document (header from the controls first) as one unit of work, tells the user, prints
  // it when chkCetakNota is ticked, closes and calls OnSaved.
  void SaveAndClose();

  virtual void HitungTotal() {}
  // Simpan: the header's checks, then SaveAndClose.
  void btnSimpanClick() override;

  // A new document dated today, shown.
  void ResetTransaksi();
  // Runs fill (the document's Reset or Load), then shows the document: header, lines and totals.
  // When fill raises (the document is gone), the emptied lines are shown and the error propagates.
  void ShowDocument(const std::function<void()> &fill);

protected:
  // The document's lines and the print option, for descendants; tests find them by their object names.
  TOvDataSet *qryTemp;
  TDBGrid *dbgTemp;
  QCheckBox *chkCetakNota;

  // The item typed for the line with this key, or searched for when the keyword is empty.
  virtual void PilihBarang(const QVariant &lineKey, const QString &keyword) = 0;
  // Required fields in screen order (CheckRequired), before a save.
  virtual void CheckHeader() {}
  // The document's header into the controls, and back.
  virtual void DocumentToHeader() {}
  virtual void HeaderToDocument() {}
  // A header group box (caption) in the data area with two form columns side by side.
  struct THeaderGroup {
    QGroupBox *box;
    QFormLayout *left, *right;
  };
  THeaderGroup AddHeaderGroup(const QString &caption, bool equalColumns = false);
  // An edit with its search button in the header form.
  THeaderField AddHeaderField(QFormLayout *form, const QString &editName, const QString &label,
                              const QString &buttonName);
  // Where Enter in a line's column goes: the column `field` of the same line, or of the next line.
  struct TEnterMove {
    QString field;
    bool nextLine = false;
  };
  // Enter from these columns (by field name) goes as given; from other columns to the next
  // editable column, and from the last one to the next line's code.
  void SetEnterMoves(const QHash<QString, TEnterMove> &moves) { m_enterMoves = moves; }
  // A window's own step for Enter in the lines, taken once the typed value is in the line: true
  // when it moved (or searched) itself, false for the walk of SetEnterMoves.
  virtual bool EnterStep() { return false; }
  // The item typed or searched for a line is not there: says "Data tidak ditemukan", shows the lines
  // as they are and ends the user's action.
  [[noreturn]] void RefuseItem();
  // Refuses the save (message, focus on the lines) while the document has no line to store.
  void RequireLines(bool present, const QString &message);
  // A header field that must be filled: CheckRequired on its edit. (The plain CheckRequired stays
  // at hand for other controls.)
  static void CheckRequired(const THeaderField &field, const QString &caption);
  static bool CheckRequired(QWidget *control, const QString &caption, bool isEmpty) {
    return ::CheckRequired(control, caption, isEmpty);
  }
  // The memo ("Memo") beside "Subtotal", "Disk %" with its amount and "Disk Nilai", added to body;
  // "Total :" in the title bar in totalColor on black. A change of either discount runs HitungTotal.
  TTotalControls AddTotals(QBoxLayout *body, const QString &totalColor);
  // The field's search button runs handler as a user action.
  void OnClick(const THeaderField &field, std::function<void()> handler);
  // The field's search button runs lookup on the field's text; a choice fills the field.
  void OnLookup(THeaderField &field, THeaderLookup lookup);
  // The window edits this document (owned by the descendant) and its grid shows the document's
  // lines; called once by the descendant's constructor.
  void BindDocument(TDocument &document) { m_document = &document; }
  TLineTable &Lines() const;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  // Enter in the line grid: the item search on a blank code, else the next column to fill.
  void dbgTempEnter();
  TDocument *m_document = nullptr;
  QHash<QString, TEnterMove> m_enterMoves;
};

// Opens an entry window of class TForm modally, as the only one of its class: fill loads a stored
// document or starts a new one; when it raises (the document is gone) no window opens and nothing
// more is said. onSaved runs after a save.
void ShowEntryWindow(const QString &className, const std::function<TfrmEntry *()> &create,
                     const std::function<void()> &onSaved, const std::function<void(TfrmEntry *)> &fill);
template <typename TForm>
void ShowEntryWindow(const std::function<void()> &onSaved, const std::function<void(TForm *)> &fill) {
  ShowEntryWindow(TForm::staticMetaObject.className(), [] { return new TForm(QCoreApplication::instance()); }, onSaved,
                  [&fill](TfrmEntry *form) { fill(static_cast<TForm *>(form)); });
}

// Opens the entry window TForm on a stored un-posted document by its number, or on a new one (empty
// number): TForm::Open(number). onSaved runs after a save.
template <class TForm>
void ShowDocumentWindow(const QString &number, const std::function<void()> &onSaved) {
  ShowEntryWindow<TForm>(onSaved, [&](TForm *form) { form->Open(number); });
}

// A number typed into a grid cell, in the workstation's form ("1.250,5") or plain ("1250.5").
double ParseNumber(const QVariant &value);
