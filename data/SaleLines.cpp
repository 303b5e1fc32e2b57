/*
 * A temporary table of a sale's lines while they are typed, keyed by an auto-increment line
 * number. Each instance works on its own name, for example the till's or the invoice's. WriteTo
 * copies the filled lines into `jualdetail` under the sale's number.
 */
#include "data/SaleLines.h"

#include "data/OvDBModule.h"
#include "data/OvFunctions.h"

const char *const TSaleLines::TillTable = "jualdetailtemp";
const char *const TSaleLines::InvoiceTable = "jualnotatemp";

namespace {

// Zero defaults: a line stored before its discount was typed stores 0, not null.
const char *const Columns =
  "`nourut` int(11) NOT NULL AUTO_INCREMENT,"
  "`kodebarang` varchar(20) NOT NULL,"
  "`namabarang` varchar(50) DEFAULT NULL,"
  "`qty` decimal(19,4) DEFAULT NULL,"
  "`qtyada` decimal(19,4) DEFAULT NULL,"
  "`idsatuan` int(11) DEFAULT NULL,"
  "`satuan` varchar(30) NOT NULL,"
  "`hargajual` decimal(19,4) DEFAULT '0.0000',"
  "`diskpersen` decimal(19,4) DEFAULT '0.0000',"
  "`disknilai` decimal(19,4) DEFAULT '0.0000',"
  "`disktotal` decimal(19,4) DEFAULT '0.0000',"
  "`subtotal` decimal(19,4) DEFAULT '0.0000',"
  "`memo` varchar(50) DEFAULT NULL,"
  "PRIMARY KEY (`nourut`),"
  "KEY `kodebarang` (`kodebarang`)";

}  // namespace

// kodebarang and satuan are NOT NULL without a default, so the blank line must give both.
TSaleLines::TSaleLines(const QString &name, TOvDB *db)
  : TLineTable(name, "nourut", Columns, "(kodebarang, satuan) values ('', '')", db) {}

// Dropping first makes Create build the shape of the current Columns.
void TSaleLines::Recreate() {
  // A table of this name made by an older version may have another shape.
  Connection()->Execute("drop temporary table if exists " + Name());
  Create();
}

// Gives the lowest nourut, the earliest line when an item appears more than once. Gives null when
// the item has no line.
QVariant TSaleLines::LineOf(const QString &kodebarang) const {
  return Connection()->GetSQLValue("select nourut from " + Name() + " where kodebarang=" + QuoteText(kodebarang) +
                                   " order by nourut limit 1");
}

// The insert names no target columns, so the select order must match `jualdetail`. Blank lines
// (kodebarang '') are left out. qtyada, satuan, disktotal and subtotal are not copied.
void TSaleLines::WriteTo(TOvDB *db, const QString &nonota) const {
  db->Execute("insert into jualdetail select " + QuoteText(nonota) +
              ",nourut,kodebarang,namabarang,qty,idsatuan,hargajual,diskpersen,disknilai,memo "
              "from " + Name() + " where kodebarang<>''");
}
