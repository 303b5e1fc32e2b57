// The eight master lists on the real schema: the editing cycle, required fields, duplicates,
// rows still in use, lookups with "NewData", rights, and the direct reads.
#include "data/OvDBModule.h"
#include "data/UserRights.h"
#include "framework/NumberEdit.h"
#include "ui/OvMessages.h"
#include "framework/Panel.h"
#include "master/GudangUnit.h"
#include "master/JabatanUnit.h"
#include "master/KaryawanUnit.h"
#include "master/KategoriBarangUnit.h"
#include "master/PelangganUnit.h"
#include "master/SatuanUnit.h"
#include "master/SupplierUnit.h"
#include "master/TerminUnit.h"
#include "framework/DBGrid.h"
#include "tests/master/MasterTestHelpers.h"
#include "tests/support/ModalDriver.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>

namespace {

// One master list: how to open it, what to type into a new row (screen order), its required
// captions in checking order, and how to make a row of it "used".
struct TMasterCase {
  // Printed as the parameter and used as the suffix of each instantiated test's name.
  const char *name;
  // Builds the list window. Each test takes ownership of it in a unique_ptr.
  std::function<TfrmDataDtl *()> create;
  // The table and key column are used to build direct SQL checks on the stored row.
  QString table;
  QString key;
  // These are filled in this order. The first pair is the control that gets focus on adding and
  // that AddEditCancelDelete edits and reads back.
  QVector<QPair<QString, QString>> values;  // control name, text
  // FirstMissingRequiredFieldStopsTheSave expects exactly one warning per entry, in this order.
  QVector<QPair<QString, QString>> required;  // caption and control, in the order they are checked
  // When empty, DuplicateUniqueValueKeepsTheEditOpen skips the case.
  QString uniqueControl;                    // a unique column's control, or empty
  // %1 is filled with QString::arg from the new row's id.
  QString useSql;                           // %1: the row's id; makes the row used by a document or item
  // Must be the column bound to the first control in values, because stored() reads it to check
  // the saved text.
  QString firstColumn;                      // the column of the first control
};

// gtest calls this to show a parameter, so failure output names the case instead of its raw
// fields.
void PrintTo(const TMasterCase &c, std::ostream *os) { *os << c.name; }

// A function-local static, built on the first call and then shared by the instantiation and every
// test.
const QVector<TMasterCase> &Cases() {
  // Each case's values cover its required list. For example, supplier needs five fields, while
  // jabatan needs only the name.
  static const QVector<TMasterCase> cases = {
    {"jabatan", [] { return new TfrmDataJabatan(qApp); }, "jabatan", "id", {{"edtNama", "Kasir Senior"}},
     {{"Nama Jabatan", "edtNama"}}, "", "insert into karyawan (nik, nama, idjabatan) values ('U-JB', 'Pemakai', %1)", "nama"},
    {"karyawan", [] { return new TfrmDataKaryawan(qApp); }, "karyawan", "idkaryawan",
     {{"edtKode", "K-901"}, {"edtNama", "Sri Wahyuni"}, {"mmoAlamat", "Jl. Mawar 3"}, {"edtTptLahir", "Solo"},
      {"cbxJnsKelamin", "Perempuan"}, {"cbxGolDarah", "AB"}, {"edtNoTelp", "0812"}, {"edtNoKTP", "3372"}},
     {{"Kode karyawan", "edtKode"}, {"Nama karyawan", "edtNama"}}, "edtKode", "insert into jual (nonota, idkaryawan) values ('U-KR', %1)", "nik"},
    {"pelanggan", [] { return new TfrmDataPelanggan(qApp); }, "pelanggan", "idpelanggan",
     {{"edtnoktp", "KTP-77"}, {"edtnama", "Budi"}, {"edtalamat", "Jl. Melati"}, {"edttelp", "021"},
      {"edtJenisKelamin", "Laki-laki"}, {"edtpekerjaan", "Guru"}, {"dbcbbidharga", "3"}},
     {{"Nomor KTP", "edtnoktp"}, {"Nama Pelanggan", "edtnama"}}, "edtnoktp", "insert into jual (nonota, idpelanggan) values ('U-PL', %1)", "noktp"},
    {"supplier", [] { return new TfrmDataSupplier(qApp); }, "supplier", "idsupplier",
     {{"edtnama", "CV Maju"}, {"edtpenanggungjawab", "Andi"}, {"edtalamat", "Jl. Pasar 1"}, {"edttelp", "0274"},
      {"edtmaxpiutang", "5000000"}, {"edtfax", "0275"}, {"edthppenanggungjawab", "0813"}},
     {{"Nama Supplier", "edtnama"}, {"Nama Penanggung Jawab", "edtpenanggungjawab"}, {"Alamat", "edtalamat"},
      {"Telp Supplier", "edttelp"}, {"HP Penanggung Jawab", "edthppenanggungjawab"}}, "",
     "insert into beli (nofaktur, idsupplier) values ('U-SP', %1)", "nama"},
    {"gudang", [] { return new TfrmDataGudang(qApp); }, "gudang", "idgudang", {{"edtasalgudang", "Gudang Timur"}},
     {{"Asal Toko / Gudang", "edtasalgudang"}}, "", "insert into beli (nofaktur, idsupplier, idgudang) values ('U-GD', 0, %1)", "asalgudang"},
    {"termin", [] { return new TfrmDataTermin(qApp); }, "termin", "idtermin",
     {{"edttermin", "Kredit 2 Bulan"}, {"edtbulan", "2"}}, {{"Nama Termin", "edttermin"}}, "",
     "insert into jual (nonota, idtermin) values ('U-TM', %1)", "termin"},
    {"kategori", [] { return new TfrmDataKategoriBarang(qApp); }, "kategori", "idkategori",
     {{"edtKodeKategori", "MNM"}, {"edtkategori", "Minuman"}, {"edttipe", "Barang"}},
     {{"Kode Kategori Barang", "edtKodeKategori"}, {"Kategori Barang", "edtkategori"}}, "edtKodeKategori",
     "insert into barang (kodebarang, nama, idkategori) values ('U-KT', 'Pakai kategori', %1)", "KodeKategori"},
    {"satuan", [] { return new TfrmDataSatuan(qApp); }, "satuan", "idsatuan", {{"edtkode", "LSN"}, {"edtsatuan", "Lusin"}},
     {{"Kode", "edtkode"}, {"Nama Satuan", "edtsatuan"}}, "edtkode", "insert into barang (kodebarang, nama, idsatuan) values ('U-ST', 'Pakai satuan', %1)", "kode"},
  };
  return cases;
}

class MasterTables : public ::testing::TestWithParam<TMasterCase> {
protected:
  // All the parameterised cases share one database. Rows a test leaves behind are seen by later
  // tests, which is why tests delete what they add and give unique columns values of their own.
  static void SetUpTestSuite() { CreateTestDatabase(); }
  void SetUp() override { GiveAllRights(); }
  void TearDown() override {
    CurrentUser = TUser();
    // Widgets released with deleteLater are destroyed here, before the next test opens its window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A new row typed in and saved; returns its id.
  static QVariant addRow(TfrmDataDtl *w, const TMasterCase &c) {
    // Insert, fill every value in screen order, then Post. A save that fails leaves the dataset
    // inserting, and the check below names the case.
    Child<QAction>(&*w, "_Insert")->trigger();
    for (const auto &[name, text] : c.values) Fill(w->findChild<QWidget *>(name), text);
    Child<QAction>(&*w, "_Post")->trigger();
    EXPECT_EQ(w->qryDaftar->State(), NDataSetState::dsBrowse) << c.name;
    // After a successful post the current row is the new one, so its key is the new id.
    return w->qryDaftar->Value(c.key);
  }
  static QVariant stored(const TMasterCase &c, const QString &column, const QVariant &id) {
    // The id is placed into the SQL as text, which suits the numeric keys of these tables.
    return GetSQLValue("select " + column + " from " + c.table + " where " + c.key + "=" + id.toString());
  }
};

}  // namespace

TEST_P(MasterTables, AddEditCancelDelete) {
  const TMasterCase &c = GetParam();
  TPresenterScope messages;
  std::unique_ptr<TfrmDataDtl> w(OpenShown(c.create()));
  // Kept so the count can be checked to return to it after the delete.
  const int before = w->qryDaftar->RecordCount();

  // Adding shows an editable cream panel, Simpan writes the row and the list shows the new id.
  Child<QAction>(&*w, "_Insert")->trigger();
  auto *first = w->findChild<QWidget *>(c.values[0].first);
  EXPECT_TRUE(Child<TPanel>(&*w, "pnlDetail")->isVisible());
  // EditingColor is the cream background of a control open for editing.
  EXPECT_EQ(first->palette().color(QPalette::Base), EditingColor);
  EXPECT_EQ(QApplication::focusWidget(), first);
  // This insert was only opened to check its look. addRow starts a fresh one.
  Child<QAction>(&*w, "_CancelEdit")->trigger();
  const QVariant id = addRow(w.get(), c);
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(w->qryDaftar->RecordCount(), before + 1);
  // Once saved, the control leaves the editing colour, and a line edit becomes read-only.
  EXPECT_NE(first->palette().color(QPalette::Base), EditingColor);
  if (auto *edit = qobject_cast<QLineEdit *>(first)) EXPECT_TRUE(edit->isReadOnly());
  EXPECT_EQ(ControlText(first), c.values[0].second);
  EXPECT_TRUE(messages->messages.empty()) << messages->last().toStdString();

  // Changing the first field writes it; cancelling a change keeps the stored value.
  Child<QAction>(&*w, "_Edit")->trigger();
  // Appending X makes the saved value differ from the inserted one; for example, "Kasir Senior"
  // becomes "Kasir SeniorX".
  Fill(first, c.values[0].second + "X");
  Child<QAction>(&*w, "_Post")->trigger();
  Child<QAction>(&*w, "_Edit")->trigger();
  Fill(first, "dibatalkan");
  // The cancel must restore the control's text and leave the database holding the X value.
  Child<QAction>(&*w, "_CancelEdit")->trigger();
  EXPECT_EQ(ControlText(first), c.values[0].second + "X");
  EXPECT_EQ(stored(c, c.firstColumn, id).toString(), c.values[0].second + "X");

  // Deleting asks first; No keeps the row, Yes removes it.
  messages->answers = {false, true};
  // The first confirmation takes the false answer, so the row stays. The second takes true, so the
  // row is deleted.
  Child<QAction>(&*w, "_Delete")->trigger();
  EXPECT_EQ(GetSQLValue("select count(*) from " + c.table + " where " + c.key + "=" + id.toString()).toInt(), 1);
  Child<QAction>(&*w, "_Delete")->trigger();
  EXPECT_EQ(GetSQLValue("select count(*) from " + c.table + " where " + c.key + "=" + id.toString()).toInt(), 0);
  // The list shrinks back to the count seen when the window opened.
  EXPECT_EQ(w->qryDaftar->RecordCount(), before);
}

TEST_P(MasterTables, FirstMissingRequiredFieldStopsTheSave) {
  const TMasterCase &c = GetParam();
  TPresenterScope messages;
  std::unique_ptr<TfrmDataDtl> w(OpenShown(c.create()));
  Child<QAction>(&*w, "_Insert")->trigger();
  // Each save names the first required field still empty and focuses it; fill it and save again.
  for (const auto &[caption, name] : c.required) {
    // Cleared so that exactly one message per save is counted.
    messages->clear();
    Child<QAction>(&*w, "_Post")->trigger();
    EXPECT_EQ(w->qryDaftar->State(), NDataSetState::dsInsert);
    ASSERT_EQ(messages->messages.size(), 1u);
    EXPECT_EQ(messages->messages[0].first, NMessageKind::mkWarning);
    EXPECT_EQ(messages->last(), caption + " harus diisi");
    QWidget *control = w->findChild<QWidget *>(name);
    EXPECT_EQ(QApplication::focusWidget(), control) << name.toStdString();
    // Only the control just named is filled, so the next save moves on to the next required field
    // in the list.
    for (const auto &[valueControl, text] : c.values)
      if (valueControl == name) Fill(control, text);
  }
  // Every required field is now filled, so this save succeeds.
  Child<QAction>(&*w, "_Post")->trigger();
  EXPECT_EQ(w->qryDaftar->State(), NDataSetState::dsBrowse);
  // Blanks only count as empty: the focus goes to the field.
  Child<QAction>(&*w, "_Edit")->trigger();
  QWidget *first = w->findChild<QWidget *>(c.values[0].first);
  // Spaces only, which must be rejected just like an empty field.
  Fill(first, "   ");
  messages->clear();
  Child<QAction>(&*w, "_Post")->trigger();
  EXPECT_EQ(messages->last(), c.required[0].first + " harus diisi");
  EXPECT_EQ(QApplication::focusWidget(), first);
  // The failed save keeps the row in edit mode. The cancel below restores the stored value.
  EXPECT_EQ(w->qryDaftar->State(), NDataSetState::dsEdit);
  Child<QAction>(&*w, "_CancelEdit")->trigger();
  Child<QAction>(&*w, "_Delete")->trigger();  // the unique values are free again for the next cases
}

TEST_P(MasterTables, DuplicateUniqueValueKeepsTheEditOpen) {
  const TMasterCase &c = GetParam();
  // Ends the test as skipped for cases whose uniqueControl is empty: jabatan, supplier, gudang and
  // termin.
  if (c.uniqueControl.isEmpty()) GTEST_SKIP() << "no unique column";
  TPresenterScope messages;
  std::unique_ptr<TfrmDataDtl> w(OpenShown(c.create()));
  // A copy of the case with the unique value set to DUP1, so the clash is with this test's own row
  // and not with rows other tests left.
  TMasterCase dup = c;
  for (auto &v : dup.values)
    if (v.first == c.uniqueControl) v.second = "DUP1";
  addRow(w.get(), dup);
  Child<QAction>(&*w, "_Insert")->trigger();
  // The second insert repeats every value, so the only clash is on DUP1.
  for (const auto &[name, text] : dup.values) Fill(w->findChild<QWidget *>(name), text);
  messages->clear();
  Child<QAction>(&*w, "_Post")->trigger();
  // The duplicate is reported by a message starting with this text, and the typed value stays in
  // the control.
  EXPECT_TRUE(messages->last().startsWith("Terjadi duplikasi data")) << messages->last().toStdString();
  EXPECT_EQ(w->qryDaftar->State(), NDataSetState::dsInsert);
  EXPECT_EQ(ControlText(w->findChild<QWidget *>(c.uniqueControl)), "DUP1");
  // Cancelling drops the unsaved copy before the delete.
  Child<QAction>(&*w, "_CancelEdit")->trigger();
  Child<QAction>(&*w, "_Delete")->trigger();
}

TEST_P(MasterTables, RowInUseIsNotDeleted) {
  const TMasterCase &c = GetParam();
  TPresenterScope messages;
  std::unique_ptr<TfrmDataDtl> w(OpenShown(c.create()));
  TMasterCase used = c;
  // USE1 keeps this row's unique value apart from those of the other tests. The row stays in the
  // database because it cannot be deleted.
  for (auto &v : used.values)
    if (v.first == c.uniqueControl) v.second = "USE1";
  const QVariant id = addRow(w.get(), used);
  // Fills %1 with the new id, inserting a document or item that refers to the row; for jabatan, an
  // employee holding that position.
  ExecSQL(c.useSql.arg(id.toString()));
  messages->clear();
  Child<QAction>(&*w, "_Delete")->trigger();
  EXPECT_EQ(messages->last(), "Data tidak dapat dihapus karena sudah digunakan dalam proses");
  // The refused delete leaves the row stored and still locatable in the list.
  EXPECT_EQ(GetSQLValue("select count(*) from " + c.table + " where " + c.key + "=" + id.toString()).toInt(), 1);
  EXPECT_TRUE(w->qryDaftar->Locate(c.key, id));
}

// Every shown column has a readable title (a capital first letter, never the bare column name);
// internal ids stay hidden, except the warehouse number that the till relies on.
TEST_P(MasterTables, ColumnTitlesAreReadable) {
  const TMasterCase &c = GetParam();
  std::unique_ptr<TfrmDataDtl> w(OpenShown(c.create()));
  auto *grid = Child<TDBGrid>(&*w, "dbgDaftar");
  for (int col = 0; col < grid->ColumnCount(); ++col) {
    // Hidden columns are skipped. Only shown columns need a readable title.
    if (grid->isColumnHidden(col)) continue;
    const QString field = grid->ColumnFieldName(col);
    const QString title = grid->model()->headerData(col, Qt::Horizontal).toString();
    EXPECT_FALSE(title.isEmpty()) << field.toStdString();
    // The isEmpty guard means an empty title fails here without indexing its first character.
    EXPECT_TRUE(!title.isEmpty() && title[0].isUpper()) << title.toStdString();
    EXPECT_NE(title, field) << title.toStdString();
    // Warehouse lists are exempt because they show their id column, the warehouse number.
    if (c.table != "gudang") EXPECT_FALSE(field.startsWith("id", Qt::CaseInsensitive)) << field.toStdString();
  }
}

// Ctrl+S in the panel saves as Simpan does.
TEST_P(MasterTables, CtrlSSavesThePanel) {
  const TMasterCase &c = GetParam();
  TPresenterScope messages;
  std::unique_ptr<TfrmDataDtl> w(OpenShown(c.create()));
  // The shortcut only fires in the active window, so the window is activated before the key press.
  QApplication::setActiveWindow(w.get());
  Child<QAction>(&*w, "_Insert")->trigger();
  TMasterCase keyed = c;  // unique values (codes, identity card numbers) of their own
  // Each matching value gets CTS plus the next number. In karyawan, edtKode gets CTS1 and edtNoKTP
  // gets CTS2. In pelanggan, edtnoktp meets both conditions but gets a single number.
  int unique = 0;
  for (auto &v : keyed.values)
    if (v.first == c.uniqueControl || v.first.contains("KTP", Qt::CaseInsensitive)) v.second = "CTS" + QString::number(++unique);
  for (const auto &[name, text] : keyed.values) Fill(w->findChild<QWidget *>(name), text);
  QWidget *first = w->findChild<QWidget *>(c.values[0].first);
  // The key press goes to a control inside the panel, as a user's would.
  first->setFocus();
  QTest::keyClick(first, Qt::Key_S, Qt::ControlModifier);
  // On failure the last message is printed to show why the save did not finish.
  EXPECT_EQ(w->qryDaftar->State(), NDataSetState::dsBrowse) << messages->last().toStdString();
  const QVariant id = w->qryDaftar->Value(c.key);
  ASSERT_FALSE(id.isNull());
  // The stored first column must equal what was typed into the first control.
  EXPECT_EQ(stored(c, c.firstColumn, id).toString(), keyed.values[0].second);
  // Removes the row so its unique values are free for later tests.
  Child<QAction>(&*w, "_Delete")->trigger();
}

// ValuesIn copies the cases, and the lambda names each instance after its case, for example the
// supplier case of AddEditCancelDelete.
INSTANTIATE_TEST_SUITE_P(Masters, MasterTables, ::testing::ValuesIn(Cases()),
                         [](const auto &info) { return std::string(info.param.name); });

// A supplier name that another supplier already has is asked about, No (Enter) keeping the edit
// open on the name; Yes saves it. A name of its own row is no duplicate.
class SupplierNames : public ::testing::Test {
protected:
  // A database of its own, apart from the parameterised suite's.
  static void SetUpTestSuite() { CreateTestDatabase(); }
  void SetUp() override { GiveAllRights(); }
  void TearDown() override { CurrentUser = TUser(); }
};

TEST_F(SupplierNames, DuplicateNameIsConfirmed) {
  TPresenterScope messages;
  // The existing supplier whose name the first save repeats.
  ExecSQL("insert into supplier (nama) values ('PT Kembar')");
  std::unique_ptr<TfrmDataSupplier> w(OpenShown(new TfrmDataSupplier(qApp)));
  // Starts an insert and types every required supplier field. Only the name varies between calls.
  auto fill = [&](const QString &nama) {
    Child<QAction>(&*w, "_Insert")->trigger();
    Fill(Child<QLineEdit>(&*w, "edtnama"), nama);
    Fill(Child<QLineEdit>(&*w, "edtpenanggungjawab"), "Andi");
    Fill(Child<QPlainTextEdit>(&*w, "edtalamat"), "Jl. Pasar 1");
    Fill(Child<QLineEdit>(&*w, "edttelp"), "0274");
    Fill(Child<QLineEdit>(&*w, "edthppenanggungjawab"), "0813");
  };
  // Counts exact name matches only, so a stored name that kept its spaces would not be counted.
  auto count = [](const QString &nama) {
    return GetSQLValue("select count(*) from supplier where nama=" + QuoteText(nama), NFieldKind::fkInteger).toInt();
  };
  // The name is padded with spaces, yet the question quotes the trimmed "PT Kembar", so names are
  // compared without their surrounding spaces.
  fill(" PT Kembar ");
  // One No answer for the one question.
  messages->answers = {false};
  Child<QAction>(&*w, "_Post")->trigger();
  // defaultNo records the questions asked with No as the default answer, the one Enter chooses.
  ASSERT_EQ(messages->defaultNo.size(), 1u);
  EXPECT_EQ(messages->defaultNo[0], "Supplier dengan nama \"PT Kembar\" sudah ada.\r\nTetap simpan?");
  EXPECT_EQ(w->qryDaftar->State(), NDataSetState::dsInsert);
  EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(&*w, "edtnama"));
  // After No nothing is saved, and the edit stays open on the name.
  EXPECT_EQ(count("PT Kembar"), 1);

  messages->answers = {true};
  Child<QAction>(&*w, "_Post")->trigger();
  EXPECT_EQ(w->qryDaftar->State(), NDataSetState::dsBrowse);
  // trim(nama) counts the new row however its spaces were stored, giving the old and new supplier,
  // 2.
  EXPECT_EQ(GetSQLValue("select count(*) from supplier where trim(nama)='PT Kembar'", NFieldKind::fkInteger).toInt(), 2);

  // Saving a row under its own (unique) name asks nothing.
  messages->clear();
  // Both records are cleared so that only questions asked from here on count.
  messages->defaultNo.clear();
  fill("PT Tunggal");
  Child<QAction>(&*w, "_Post")->trigger();
  // Editing and posting the saved row again must not treat its own name as a duplicate.
  Child<QAction>(&*w, "_Edit")->trigger();
  Fill(Child<QLineEdit>(&*w, "edtfax"), "0275");
  Child<QAction>(&*w, "_Post")->trigger();
  EXPECT_TRUE(messages->defaultNo.empty());
  EXPECT_EQ(count("PT Tunggal"), 1);
}

// A text longer than its column: a text box takes no more than the column holds, and a longer memo
// is refused by Simpan, naming the field by its label with its limit; nothing is stored.
TEST_F(SupplierNames, TextLongerThanItsColumnIsStoppedBeforeTheServer) {
  TPresenterScope messages;
  std::unique_ptr<TfrmDataKaryawan> w(OpenShown(new TfrmDataKaryawan(qApp)));
  Child<QAction>(&*w, "_Insert")->trigger();
  auto *edtNama = Child<QLineEdit>(&*w, "edtNama");
  auto *mmoAlamat = Child<QPlainTextEdit>(&*w, "mmoAlamat");
  // keyClicks sends real keystrokes, so the line edit's length limit applies as it would for a
  // user.
  QTest::keyClicks(Child<QLineEdit>(&*w, "edtKode"), "K-LONG");
  QTest::keyClicks(edtNama, QString(45, 'n'));
  // Of the 45 characters typed, 40 are kept.
  EXPECT_EQ(edtNama->text(), QString(40, 'n'));  // karyawan.nama holds 40
  mmoAlamat->setFocus();
  // 101 characters, one over the limit of 100 that the message names.
  QTest::keyClicks(mmoAlamat, QString(101, 'a'));
  Child<QAction>(&*w, "_Post")->trigger();
  EXPECT_EQ(messages->last(), "Alamat terlalu panjang: paling banyak 100 karakter.");
  EXPECT_EQ(messages->messages.back().first, NMessageKind::mkWarning);
  EXPECT_EQ(w->qryDaftar->State(), NDataSetState::dsInsert);
  // Focus goes to the memo that is too long.
  EXPECT_EQ(QApplication::focusWidget(), mmoAlamat);
  // The refused save stored no row.
  EXPECT_EQ(GetSQLValue("select count(*) from karyawan where nik='K-LONG'", NFieldKind::fkInteger).toInt(), 0);
  // One character less is stored whole.
  QTest::keyClick(mmoAlamat, Qt::Key_Backspace);
  messages->clear();
  // Now exactly 100 characters, at the limit, so the save goes through.
  Child<QAction>(&*w, "_Post")->trigger();
  EXPECT_TRUE(messages->messages.empty()) << messages->last().toStdString();
  EXPECT_EQ(GetSQLValue("select alamat from karyawan where nik='K-LONG'", NFieldKind::fkString).toString(),
            QString(100, 'a'));
}

// --- lookups, rights and reads -------------------------------------------------------------------

class MasterLookups : public ::testing::Test {
protected:
  // No customer is inserted. The lookup test relies on the "Pelanggan Umum" customer with id 1
  // that the test database already holds.
  static void SetUpTestSuite() {
    CreateTestDatabase();
    ExecSQL("insert into satuan (kode, satuan) values ('PCS', 'Pcs'), ('BOX', 'Box')");
    ExecSQL("insert into kategori (tipe, KodeKategori, kategori) values ('Barang', 'MKN', 'Makanan'), ('Jasa', 'SRV', 'Servis')");
    ExecSQL("insert into jabatan (nama) values ('Kasir'), ('Gudang')");
  }
  void SetUp() override { GiveAllRights(); }
  void TearDown() override { CurrentUser = TUser(); }
};

TEST_F(MasterLookups, PickReturnsTheRecordAndCancelReturnsNone) {
  TPresenterScope messages;
  // Registered before CariPelanggan, because the handler runs on the modal window the lookup
  // opens.
  WhenModal([](QWidget *modal) {
    auto *w = static_cast<TfrmData *>(modal);
    EXPECT_EQ(w->qryDaftar->RecordCount(), 1);  // "umum" in any letter case
    Child<TDBGrid>(&*w, "dbgDaftar")->setFocus();
    QTest::keyClick(Child<TDBGrid>(&*w, "dbgDaftar"), Qt::Key_Return);
  });
  const TDataPelanggan p = CariPelanggan("umum");
  EXPECT_EQ(p.idpelanggan.toInt(), 1);
  EXPECT_EQ(p.nama, "Pelanggan Umum");
  EXPECT_EQ(p.idharga.toInt(), 1);

  // Escape cancels the lookup, which then returns a record whose id is null.
  WhenModal([](QWidget *modal) { QTest::keyClick(modal, Qt::Key_Escape); });
  EXPECT_TRUE(CariSatuan("").idsatuan.isNull());
}

TEST_F(MasterLookups, NewDataStartsARecordAndReturnsItAfterSaving) {
  TPresenterScope messages;
  // The special search text "NewData" makes the lookup open already inserting, with focus on the
  // code. After Post, Pilih returns the row just saved.
  WhenModal([](QWidget *modal) {
    auto *w = static_cast<TfrmDataSatuan *>(modal);
    EXPECT_EQ(w->qryDaftar->State(), NDataSetState::dsInsert);
    EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(&*w, "edtkode"));
    Fill(Child<QLineEdit>(&*w, "edtkode"), "KRT");
    Fill(Child<QLineEdit>(&*w, "edtsatuan"), "Karton");
    Child<QAction>(&*w, "_Post")->trigger();
    Child<QAction>(&*w, "_Pilih")->trigger();
  });
  const TDataSatuan s = CariSatuan("NewData");
  ASSERT_FALSE(s.idsatuan.isNull());
  EXPECT_EQ(s.kode, "KRT");
  // Read back by its id to confirm the row was stored.
  EXPECT_EQ(GetSatuan(s.idsatuan).satuan, "Karton");
}

TEST_F(MasterLookups, CategoryLookupIsNarrowedByItsFilter) {
  WhenModal([](QWidget *modal) {
    auto *w = static_cast<TfrmData *>(modal);
    EXPECT_EQ(w->qryDaftar->RecordCount(), 1);
    Child<QAction>(&*w, "_Pilih")->trigger();
  });
  // The second argument is a condition that narrows the two inserted categories to the one Jasa
  // category.
  const TDataKategoriBarang k = CariKategori("", "tipe='Jasa'");
  EXPECT_EQ(k.kodekategori, "SRV");
  EXPECT_EQ(k.tipe, "Jasa");
}

TEST_F(MasterLookups, RightsHideOrRefuseTheActions) {
  TPresenterScope messages;
  // Without any right on the supplier menu the lookup still searches and picks, without buttons.
  CurrentUser.Hak[mnSupplier] = 0;
  ExecSQL("insert into supplier (nama) values ('PT Sumber')");
  WhenModal([](QWidget *modal) {
    auto *w = static_cast<TfrmDataSupplier *>(modal);
    // The button panel is hidden, but Pilih still picks the searched row.
    EXPECT_TRUE(Child<TPanel>(&*w, "pnlButton")->isHidden());
    Child<QAction>(&*w, "_Pilih")->trigger();
  });
  EXPECT_EQ(CariSupplier("sumber").nama, "PT Sumber");

  // Viewing only: adding, changing, deleting and printing are refused; printing stays enabled.
  CurrentUser.Hak[mnJabatan] = Hak(NHakAction::haStatus);
  std::unique_ptr<TfrmDataDtl> w(OpenShown(new TfrmDataJabatan(qApp)));
  EXPECT_FALSE(Child<QAction>(&*w, "_Insert")->isEnabled());
  EXPECT_FALSE(Child<QAction>(&*w, "_Edit")->isEnabled());
  EXPECT_FALSE(Child<QAction>(&*w, "_Delete")->isEnabled());
  EXPECT_TRUE(Child<QAction>(&*w, "_Cetak")->isEnabled());
  // The handlers guard themselves too (a disabled action never reaches them from the keyboard).
  const std::function<void()> handlers[] = {[&] { w->_InsertExecute(); }, [&] { w->_EditExecute(); },
                                            [&] { w->_DeleteExecute(); }, [&] { w->_CetakExecute(); }};
  // Each handler is invoked directly, skipping the disabled actions, and must answer with the
  // refusal and leave the dataset browsing.
  for (const auto &handler : handlers) {
    messages->clear();
    RunGuarded(handler);
    EXPECT_EQ(messages->last(), "Anda tidak diperkenankan mengakses menu ini");
    EXPECT_EQ(w->qryDaftar->State(), NDataSetState::dsBrowse);
  }
  // Still the two positions from setup: no handler added or removed a row.
  EXPECT_EQ(GetSQLValue("select count(*) from jabatan").toInt(), 2);
}

TEST_F(MasterLookups, EmployeeKeepsPositionBirthDateAndBloodType) {
  TPresenterScope messages;
  std::unique_ptr<TfrmDataKaryawan> w(static_cast<TfrmDataKaryawan *>(OpenShown(new TfrmDataKaryawan(qApp))));
  Child<QAction>(&*w, "_Insert")->trigger();
  auto *edtJabatan = Child<QLineEdit>(&*w, "edtJabatan");
  auto *btnCariJabatan = Child<QToolButton>(&*w, "btnCariJabatan");
  // While editing, the birth-date text box is hidden and the date picker is shown in its place.
  EXPECT_TRUE(Child<QLineEdit>(&*w, "edtTglLahir")->isHidden());
  EXPECT_TRUE(btnCariJabatan->isEnabled());
  Fill(Child<QLineEdit>(&*w, "edtKode"), "K-100");
  Fill(Child<QLineEdit>(&*w, "edtNama"), "Joko");
  Fill(Child<QComboBox>(&*w, "cbxGolDarah"), "O");
  Fill(Child<QLineEdit>(&*w, "edtTptLahir"), "Klaten");
  // Registered before the button click. The typed "gudang" narrows the position list to one row.
  WhenModal([](QWidget *modal) {
    auto *l = static_cast<TfrmData *>(modal);
    EXPECT_EQ(l->qryDaftar->RecordCount(), 1);
    Child<QAction>(&*l, "_Pilih")->trigger();
  });
  edtJabatan->setText("gudang");
  btnCariJabatan->click();
  // The picked row's name replaces the typed text, with the row's letter case.
  EXPECT_EQ(edtJabatan->text(), "Gudang");
  Child<QAction>(&*w, "_Post")->trigger();  // the birth date was never touched: the picker's date is stored
  ASSERT_EQ(w->qryDaftar->State(), NDataSetState::dsBrowse) << messages->last().toStdString();
  // The lookup button is enabled only while editing.
  EXPECT_FALSE(btnCariJabatan->isEnabled());
  const QVariant id = w->qryDaftar->Value("idkaryawan");
  // Compared with the database server's current date, so an untouched picker stores that day.
  EXPECT_EQ(GetSQLValue("select tgllahir from karyawan where idkaryawan=" + id.toString()).toDate(),
            GetSQLValue("select curdate()").toDate());

  // Another birth date through the picker, then the list read afresh.
  Child<QAction>(&*w, "_Edit")->trigger();
  Child<QDateEdit>(&*w, "dtpTglLahir")->setDate(QDate(1990, 5, 17));
  Child<QAction>(&*w, "_Post")->trigger();
  // reset deletes the old window and opens a new one, which reads the list from the database
  // again.
  w.reset(static_cast<TfrmDataKaryawan *>(OpenShown(new TfrmDataKaryawan(qApp))));
  ASSERT_TRUE(w->qryDaftar->Locate("idkaryawan", id));
  // The stored birth date is shown as day/month/year.
  EXPECT_EQ(Child<QLineEdit>(&*w, "edtTglLahir")->text(), "17/05/1990");
  EXPECT_EQ(Child<QComboBox>(&*w, "cbxGolDarah")->currentText(), "O");
  EXPECT_EQ(Child<QLineEdit>(&*w, "edtTptLahir")->text(), "Klaten");
  EXPECT_EQ(Child<QLineEdit>(&*w, "edtJabatan")->text(), "Gudang");
  const TDataKaryawan k = GetKaryawan(id.toInt());
  EXPECT_EQ(k.jabatan, "Gudang");
  EXPECT_EQ(k.nik, "K-100");
  // Unknown ids and a null variant give records whose id is null.
  EXPECT_TRUE(GetKaryawan(987654).idkaryawan.isNull());
  EXPECT_TRUE(GetPelanggan(987654).idpelanggan.isNull());
  EXPECT_TRUE(GetSatuan(QVariant()).idsatuan.isNull());
}

TEST(JatuhTempoTest, YearsThenMonthsThenDays) {
  // Years are added first, then months, then days. A month that lacks the starting day number ends
  // on its last day, so a 31st plus one month gives the 28th or 29th, and a leap day plus one year
  // gives the 28th. Adding nothing keeps the date.
  struct Case { QDate from; int hari, bulan, tahun; QDate due; } cases[] = {
    {{2023, 1, 31}, 0, 1, 0, {2023, 2, 28}},
    {{2024, 1, 31}, 0, 1, 0, {2024, 2, 29}},
    {{2024, 3, 10}, 14, 0, 0, {2024, 3, 24}},
    {{2024, 2, 29}, 0, 0, 1, {2025, 2, 28}},
    {{2023, 12, 31}, 1, 2, 1, {2025, 3, 1}},  // 31 Dec 2024, then 28 Feb 2025, then 1 Mar
    {{2024, 5, 5}, 0, 0, 0, {2024, 5, 5}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(JatuhTempo(c.from, {1, c.hari, c.bulan, c.tahun, "x"}), c.due) << c.from.toString().toStdString();
}
