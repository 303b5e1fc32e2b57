#pragma once
// The item editor ("Data Produk"): the item's own data, its selling price per price level, its
// unit conversions and the warehouses that store it, held by a TBarangDoc (scratch tables of the
// connection) until Simpan saves everything in one transaction; and a read-only list of its movements.

#include "framework/TransaksiForm.h"
#include "documents/BarangDoc.h"

#include <QVariant>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QToolButton;
class TDBGrid;
class TNumberEdit;
class TOvDataSet;

// Which grid row a chosen unit goes to.
enum class NSatuanTarget {
  stHarga,        // the current price row
  stKonversi,     // the current conversion row (a new one when the grid is empty)
  stKonversiBaru  // a new conversion row
};

class TfrmTambahBarang : public TfrmTransaksi {
  Q_OBJECT
public:
  explicit TfrmTambahBarang(QObject *owner = nullptr);

  // The chosen category's key; null when none is chosen.
  QVariant Kategori() const { return idkategori; }

  // The item of the list's current row (or a new one): its fields and its scratch rows.
  void Open(const TOvDataSet *list, bool isNew);
  TBarangDoc &Doc() { return m_doc; }
  void PilihSatuan(const QString &keyword, NSatuanTarget target);
  void PilihGudang(const QString &keyword, bool newRow);
  // Required fields (switching to the first tab for the first empty one) and conversions.
  void SaveCheck();
  // Saves; a changed item closes the editor, a new one offers the next new item.
  void btnSimpanClick() override;
  // Empty fields and a new item, on the first tab.
  void StartNext();
  void btnCariKategoriClick();
  void btnCariSatuanClick();

private:
  QVariant idkategori;
  QVariant idsatuan;  // the base unit
  TBarangDoc m_doc;  // before the grids' queries: it creates their tables
  void createUmum(QWidget *page);
  void createHarga(QWidget *page);
  void createSatuan(QWidget *page);
  void createStok(QWidget *page);
  void createAktifitas(QWidget *page);
  void tabChanged(int index);
  void showKonversiTab();
  int m_lastTab = 0;
  // The window's controls; tests find them by their object names.
  QTabWidget *pgcBarang;
  QLineEdit *edtkodebarang;
  QLineEdit *edtbarcode;
  QToolButton *btnBuatBarcode;  // an in-store EAN-13 for an item without a barcode
  QComboBox *edttipe;
  QLineEdit *edtKategori;
  QToolButton *btnCariKategori;
  QLineEdit *edtnama;
  QPlainTextEdit *dbmmomemo;
  QLineEdit *edtSatuan;
  QToolButton *btnCariSatuan;
  QCheckBox *dbchkberpajak;
  QCheckBox *dbchkmultisatuan;
  QCheckBox *dbchkkonsinyasi;
  QCheckBox *chktutup;
  QLineEdit *edttotalstok;
  TNumberEdit *edtHargaPokok;
  QLineEdit *edtsatuan1;
  TDBGrid *dbgHarga;
  TDBGrid *dbgSatuan;
  TDBGrid *dbgStok;
  TDBGrid *dbgAktifitas;
  QLineEdit *edtCariAktifitas;
  TOvDataSet *qryHarga;
  TOvDataSet *qrySatuan;
  TOvDataSet *qryStok;
  TOvDataSet *qryAktifitas;
};

// Opens the editor modally on the list's current item or a new one; onSaved runs when it closes.
void ShowTambahBarang(TOvDataSet *list, bool isNew, const std::function<void()> &onSaved);
