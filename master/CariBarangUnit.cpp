#include "master/CariBarangUnit.h"

#include "data/DataSetQueries.h"
#include "data/OvDBModule.h"
#include "framework/DBGrid.h"
#include "framework/ListWindows.h"
#include "framework/OvComponents.h"
#include "framework/Panel.h"

TfrmCariBarang::TfrmCariBarang(QObject *owner) : TfrmData(owner) {
  setObjectName("frmCariBarang");
  setWindowTitle("Cari Produk");
  SetTitle(pnlTitle, windowTitle());
  setMinimumSize(600, 400);
  resize(900, 520);
  pnlButton->hide();
  SetListSQL(BarangSearchSQL());
  dbgDaftar->SetColumns({{"kodebarang", "Kode Produk", 110},
                         {"nama", "Nama", 260},
                         {"asalgudang", "Gudang", 120},
                         {"hargajual", "Harga Jual", 100},
                         {"totalstok", "Stok", 70},
                         {"satuan", "Satuan", 70},
                         {"kategori", "Kategori", 120}});
  SetFieldFormats(qryDaftar, {"hargajual", "totalstok"}, {",0.####", ",0.####"});
  // The query sums the stock card for every row: it runs when the window opens (and on F5), and
  // a keyword only narrows the rows it fetched.
  SearchRefetches = false;
}

TDataBarang CariBarang(const QString &keyword, const TItemSearchFilter &filter) {
  std::unique_ptr<TfrmCariBarang> form(new TfrmCariBarang(nullptr));
  form->qryDaftar->SetSQL(ItemSearchSQL(filter));
  if (form->RunLookup(keyword)) return DataBarangFromRow(*form->qryDaftar);
  return {};
}
