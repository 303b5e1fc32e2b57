#pragma once
// The stock adjustment window ("Penyesuaian Stok"): binds its controls to a TPenyesuaianStokDoc,
// which holds the count, reads the stock before and saves it.

#include "framework/DocumentListForm.h"
#include "framework/EntryForm.h"
#include "documents/PenyesuaianStokDoc.h"

class QComboBox;
class QDateEdit;
class QTimeEdit;
class QPlainTextEdit;
class TNumberEdit;

class TfrmPenyesuaianStok : public TfrmEntry {
  Q_OBJECT
public:
  explicit TfrmPenyesuaianStok(QObject *owner = nullptr, QWidget *parent = nullptr);

  TPenyesuaianStokDoc &Document() { return m_doc; }

  // A stored un-posted adjustment by its number (raises "Data tidak ditemukan" when there is none),
  // else a new one by the user's employee.
  void Open(const QString &nostoktaking);
  // Fills the window from a stored adjustment; raises "Data tidak ditemukan" when there is none.
  void LoadPenyesuaianStok(const QString &nostoktaking);
  void SetKaryawan(const QVariant &id, const QString &nama);
  // The warehouse of the line in row (the warehouse search's choice).
  void SetGudang(int row, const QVariant &idgudang);

  void HitungTotal() override;

protected:
  void CheckHeader() override;
  void DocumentToHeader() override;
  void HeaderToDocument() override;
  void PilihBarang(const QVariant &lineKey, const QString &keyword) override;
  // Enter in the grid: the warehouse column searches when blank; a line with an item but no
  // warehouse goes to the warehouse next. False: the usual Enter.
  bool EnterStep() override;

private:
  THeaderField edtKaryawan;

  void createControls();
  // The warehouse search for the line in row.
  void PilihGudang(int row);
  // A new date empties the lines after a confirmation, or the old date comes back.
  void dtpTglPenyesuaianChange();
  // A new time: the lines read their stock before again.
  void dtpJamPenyesuaianChange();

  TPenyesuaianStokDoc m_doc;
  // The window's controls; tests find them by their object names.
  QDateEdit *dtpTglPenyesuaian;
  QTimeEdit *dtpJamPenyesuaian;  // when the shelves were counted
  QComboBox *edtTipe;
  QPlainTextEdit *edtMemo;
  TNumberEdit *edtSubTotal;
};

// Opens the adjustment: a stored un-posted one by its number, or a new one; onSaved runs after a save.
void ShowPenyesuaianStok(const QString &nostoktaking, const std::function<void()> &onSaved);

// The period list of stock adjustments ("Data Penyesuaian Stok"), opened by the menu "Penyesuaian Stok".
TDocumentListDef PenyesuaianListDef();
