#pragma once
// The stock transfer window ("Mutasi Barang"): binds its controls to a TMutasiStokDoc, which holds
// the transfer, keeps each line within the source's stock and saves it.

#include "framework/DocumentListForm.h"
#include "framework/EntryForm.h"
#include "documents/MutasiStokDoc.h"

class QDateEdit;
class QPlainTextEdit;

class TfrmMutasiBarang : public TfrmEntry {
  Q_OBJECT
public:
  explicit TfrmMutasiBarang(QObject *owner = nullptr, QWidget *parent = nullptr);

  TMutasiStokDoc &Document() { return m_doc; }

  // A stored un-posted transfer by its number (raises "Data tidak ditemukan" when there is none), else
  // a new one by the user's employee.
  void Open(const QString &nomutasistok);
  // Fills the window from a stored transfer; raises "Data tidak ditemukan" when there is none.
  void LoadMutasi(const QString &nomutasistok);
  void SetKaryawan(const QVariant &id, const QString &nama);
  // A new source empties the lines (after the warning given by the search button).
  void SetGudangAsal(const QVariant &id, const QString &asalgudang);
  // Refuses the source warehouse as destination.
  void SetGudangTujuan(const QVariant &id, const QString &asalgudang);


protected:
  void CheckHeader() override;
  void DocumentToHeader() override;
  void HeaderToDocument() override;
  void PilihBarang(const QVariant &lineKey, const QString &keyword) override;

private:
  void createControls();
  void btnCariGudangAsalClick();

  TMutasiStokDoc m_doc;
  // The window's controls; tests find them by their object names.
  THeaderField edtKaryawan, edtGudangAsal, edtGudangTujuan;
  QDateEdit *dtpTglMutasi;
  QPlainTextEdit *edtMemo;
};

// Opens the transfer: a stored un-posted one by its number, or a new one; onSaved runs after a save.
void ShowMutasiBarang(const QString &nomutasistok, const std::function<void()> &onSaved);

// The period list of transfers ("Data Mutasi Barang"), opened by the menu "Mutasi Stok".
TDocumentListDef MutasiListDef();
