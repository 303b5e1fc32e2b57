#pragma once
// The return entry window (a sales return, a purchase return): the document returned from, chosen
// through its search while the return is new and fixed once it is stored, with its date and party;
// the return's date, employee and warehouse; the lines it may send back with the memo under them;
// and the checks before a save. It edits a TReturnDoc; what differs between the sides (names,
// captions, columns, the searches) is data in a TReturnWindowDef.

#include "framework/DBGrid.h"
#include "framework/EntryForm.h"

#include <QSize>
#include <functional>
#include <memory>

class QDateEdit;
class QPlainTextEdit;
class TReturnDoc;

struct TReturnWindowDef {
  // "frmReturJual", "Retur Jual", the header box's "Data Retur Penjualan  ", the size, the dates'
  // format.
  struct TWindow {
    QString form, caption, group;
    QSize size;
    QString dateFormat;
  } window;
  // The parent's edit, label and search button ("edtNoNota", "No. Nota Jual", "btnCariNoNota"), its
  // date's picker and label ("dtpTglJual", "Tanggal Jual"), and its name in the refusals: when an
  // item is chosen before it ("No.Nota Penjualan") and when a save lacks it ("Nomor Nota Penjualan").
  struct TParent {
    QString edit, label, button, date, dateLabel, required, caption;
  } parent;
  // The warehouse's label and search button (none where the parent gives the warehouse), the
  // party's edit and label ("edtPelanggan", "Pelanggan").
  struct TPlaces {
    QString gudangLabel, gudangButton, partyEdit, partyLabel;
  } places;
  QVector<TGridColumn> columns;
  std::function<std::unique_ptr<TReturnDoc>()> newDocument;
  // The parent's search from the field's text: the number chosen, empty when cancelled.
  std::function<QString(const QString &keyword)> searchParent;
  // The searches of "Karyawan" and of the warehouse (none where the parent gives the warehouse),
  // and a new return's employee.
  struct TLookups {
    THeaderLookup karyawan, gudang;
    std::function<THeaderChoice()> userKaryawan;
  } lookups;
  // The item search when no code was typed (the parent's number given): the code chosen, empty when
  // cancelled. None: a code must be typed.
  std::function<QString(const QString &parent)> searchItem;
};

class TfrmReturnEntry : public TfrmEntry {
  Q_OBJECT
public:
  TfrmReturnEntry(const TReturnWindowDef &def, QObject *owner, QWidget *parent);
  ~TfrmReturnEntry() override;

  TReturnDoc &Document() { return *m_doc; }

  // A stored return by its number (its parent stays: the parent's search is hidden; raises "Data
  // tidak ditemukan" when there is none), else a new one, of the parent when one is given, by the
  // user's employee.
  void Open(const QString &number, const QString &parentNumber);
  // Fills the window from a stored return; raises "Data tidak ditemukan" when there is none.
  void LoadReturn(const QString &number);
  // The document returned from (TReturnDoc::SetParent), shown with its lines.
  void SetParent(const QString &number);
  void SetKaryawan(const QVariant &id, const QString &nama);
  void SetGudang(const QVariant &id, const QString &asalgudang);

protected:
  // The header's lookups; tests find them by their object names.
  THeaderField edtParent, edtKaryawan, edtGudangRetur;
  // The header's own controls, for the sides; tests find them by their object names.
  QDateEdit *dtpTglParent, *dtpTglRetur;
  QLineEdit *edtPihak, *edtAlamat;
  QPlainTextEdit *edtMemo;

  void DocumentToHeader() override;
  void HeaderToDocument() override;
  // Only the items of the parent.
  void PilihBarang(const QVariant &lineKey, const QString &keyword) override;
  // Parent, employee and warehouse, and at least one line with a quantity.
  void CheckHeader() override;

private:
  void createControls();
  // Another parent than the current one empties the lines: the user is asked first when they hold
  // what was typed.
  void searchParent();

  TReturnWindowDef m_def;
  std::unique_ptr<TReturnDoc> m_doc;
};

// Opens the return window TForm: a stored un-posted return by its number, or a new one (of the
// parent when parentNumber is given); onSaved runs after a save.
template <class TForm>
void ShowReturnWindow(const QString &number, const QString &parentNumber, const std::function<void()> &onSaved) {
  ShowEntryWindow<TForm>(onSaved, [&](TForm *form) { form->Open(number, parentNumber); });
}
