/*
 * Tests the program-settings dialog end to end against a fresh test database for each test. Each
 * test opens the dialog through open(), drives its widgets by object name with Child, presses
 * btnOK and then checks three things: what the dialog shows, the rows in setting and tempnomor,
 * and the values read back by ReadReceiptPrinterSetting and ReadScaleFormat. Validation failures
 * are read from the last message captured by the fixture's messages scope. The tests also check
 * whether the dialog was accepted and which tab is current.
 */
#include "data/OvDBModule.h"
#include "data/TypeUnit.h"
#include "framework/DBGrid.h"
#include "pos/ReceiptPrinter.h"
#include "settings/SettingProgramUnit.h"
#include "tests/support/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Encodes a 40×20 image filled with one colour as JPEG in memory, so two colours give two distinct
// byte arrays that show which logo was stored.
QByteArray jpeg(QColor color) {
  QImage image(40, 20, QImage::Format_RGB32);
  image.fill(color);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG");
  return bytes;
}

// Reads the logo row's raw bytes straight from the setting table, bypassing the dialog.
QByteArray storedLogo() { return GetSQLValue("select nilai from setting where nama='logo'").toByteArray(); }

// A dialog as the opener shows it.
std::unique_ptr<TfrmSettingProgram> open() {
  auto form = std::make_unique<TfrmSettingProgram>();
  // With WA_DeleteOnClose the dialog would delete itself when btnOK closes it, while the
  // unique_ptr still owns it.
  form->setAttribute(Qt::WA_DeleteOnClose, false);
  form->FormShow();
  return form;
}

}  // namespace

class SettingProgram : public ::testing::Test {
protected:
  // Every test starts from a newly created database, so rows deleted or written by one test do not
  // reach the next.
  void SetUp() override { CreateTestDatabase(); }
  TPresenterScope messages;
};

TEST_F(SettingProgram, OpeningAddsTheMissingNumberingRow) {
  // After this row is removed, opening the dialog must put numbering back so that the grid has 7
  // rows and the PenjualanPOS row reads as prefix plus last number, "JP0".
  ExecSQL("delete from tempnomor where idnomor=7");
  auto form = open();
  EXPECT_EQ(Child<TOvDataSet>(&*form, "qryNota")->RecordCount(), 7);
  EXPECT_EQ(GetSQLValue("select concat(prefix, noakhir) from tempnomor where tabel='PenjualanPOS'").toString(), "JP0");
}

// The company name is checked before the address, and a failed check writes no company row at all.
TEST_F(SettingProgram, RequiredFieldsInOrder) {
  auto form = open();
  Child<QPushButton>(&*form, "btnOK")->click();
  EXPECT_EQ(messages->last(), "Nama perusahaan harus diisi");
  Child<QLineEdit>(&*form, "edtNamaKantor")->setText("Toko Sinar");
  Child<QPushButton>(&*form, "btnOK")->click();
  EXPECT_EQ(messages->last(), "Alamat Kantor harus diisi");
  EXPECT_EQ(GetSQLValue("select count(*) from setting where nama='company'", NFieldKind::fkInteger).toInt(), 0);
}

TEST_F(SettingProgram, CompanyAndLogoAreStoredAndReloaded) {
  const QByteArray red = jpeg(Qt::red), blue = jpeg(Qt::blue);
  {
    auto form = open();
    // The apostrophe checks that the name survives being written to and read from the table.
    Child<QLineEdit>(&*form, "edtNamaKantor")->setText("Toko Sinar O'Brien");
    Child<QPlainTextEdit>(&*form, "mmoAlamatKantor")->setPlainText("Jl. Merdeka 1");
    Child<QLineEdit>(&*form, "edtTelpKantor")->setText("0274-555");
    form->SetLogo(red);
    Child<QPushButton>(&*form, "btnOK")->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
  }
  EXPECT_EQ(storedLogo(), red);
  // Fills Company from an empty string before reopening, so the name and address checked next must
  // come from what was stored.
  Company.Fill(QString());
  {
    auto form = open();  // reloads from the table
    EXPECT_EQ(Child<QLineEdit>(&*form, "edtNamaKantor")->text(), "Toko Sinar O'Brien");
    EXPECT_EQ(Child<QPlainTextEdit>(&*form, "mmoAlamatKantor")->toPlainText(), "Jl. Merdeka 1");
    EXPECT_EQ(form->Logo(), red);
    Child<QPushButton>(&*form, "btnOK")->click();  // untouched logo: the same bytes
  }
  EXPECT_EQ(storedLogo(), red);
  {
    auto form = open();
    form->SetLogo(blue);
    Child<QPushButton>(&*form, "btnOK")->click();
  }
  EXPECT_EQ(storedLogo(), blue);
  {
    auto form = open();
    // Removing the photo and accepting must leave an empty logo value, and a new dialog must then
    // show no logo.
    Child<QPushButton>(&*form, "btnHapusFoto")->click();
    Child<QPushButton>(&*form, "btnOK")->click();
  }
  EXPECT_TRUE(storedLogo().isEmpty());
  EXPECT_TRUE(open()->Logo().isEmpty());
}

TEST_F(SettingProgram, PrefixEditsAreWrittenAndDuplicatesRefused) {
  auto form = open();
  // Column 2 of the grid model holds the prefix, and edits through the model are written to
  // tempnomor.
  auto *model = Child<TDBGrid>(&*form, "dbgNota")->model();
  ASSERT_TRUE(Child<TOvDataSet>(&*form, "qryNota")->Locate("tabel", "Jual"));
  const int row = Child<TOvDataSet>(&*form, "qryNota")->RecNo();
  model->setData(model->index(row, 2), "PJ");
  // Lets any queued handling of the edit run before the table is queried.
  QCoreApplication::processEvents();
  EXPECT_EQ(GetSQLValue("select prefix from tempnomor where tabel='Jual'").toString(), "PJ");
  // The purchases already use "BL", so the write is refused with a duplicate message and the
  // stored prefix stays "PJ".
  model->setData(model->index(row, 2), "BL");  // the purchases' prefix
  QCoreApplication::processEvents();
  EXPECT_TRUE(messages->last().startsWith("Terjadi duplikasi data")) << messages->last().toStdString();
  EXPECT_EQ(GetSQLValue("select prefix from tempnomor where tabel='Jual'").toString(), "PJ");
  // The dialog is sized and shown only so the screenshot has a fixed layout.
  form->resize(560, 380);
  form->show();
  SaveScreenshot(form.get(), "setting-program");
}

TEST_F(SettingProgram, TheReceiptPrinterIsKeptForThisWorkstationAndNeedsAnAddress) {
  // Gives the test its own settings file, because the receipt printer is read back from
  // OvDB->SettingsFile() and not from the database.
  TScratchSettings settings;
  {
    auto form = open();
    Child<QLineEdit>(&*form, "edtNamaKantor")->setText("Toko Sinar");
    Child<QPlainTextEdit>(&*form, "mmoAlamatKantor")->setPlainText("Jl. Merdeka 1");
    EXPECT_FALSE(Child<QLineEdit>(&*form, "edtAlamatPrinter")->isEnabled());  // the system's printers need no address
    // Choosing Network enables the address field and leaves the baud-rate box disabled.
    Child<QComboBox>(&*form, "cmbJenisPrinter")->setCurrentIndex(TReceiptPrinterSetting::Network);
    EXPECT_TRUE(Child<QLineEdit>(&*form, "edtAlamatPrinter")->isEnabled());
    EXPECT_FALSE(Child<QComboBox>(&*form, "cmbBaud")->isEnabled());  // serial ports only
    Child<QPushButton>(&*form, "btnOK")->click();
    EXPECT_EQ(messages->last(), "Alamat printer struk harus diisi");
    // A failed check switches to the tab that holds the missing field.
    EXPECT_EQ(Child<QTabWidget>(&*form, "pgcSetting")->currentWidget(), Child<QWidget>(&*form, "tsStruk"));
    Child<QLineEdit>(&*form, "edtAlamatPrinter")->setText("192.168.1.50");
    // Index 0 of the paper-width box is 58 mm, as the stored paperMm and the reloaded "58 mm"
    // show.
    Child<QComboBox>(&*form, "cmbLebarKertas")->setCurrentIndex(0);
    Child<QCheckBox>(&*form, "chkLaci")->setChecked(false);
    SaveScreenshot(form.get(), "setting-program-struk");
    Child<QPushButton>(&*form, "btnOK")->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
  }
  const TReceiptPrinterSetting stored = ReadReceiptPrinterSetting(OvDB->SettingsFile());
  EXPECT_EQ(stored.kind, TReceiptPrinterSetting::Network);
  EXPECT_EQ(stored.address, "192.168.1.50");
  EXPECT_EQ(stored.paperMm, 58);
  EXPECT_FALSE(stored.drawer);
  auto again = open();
  EXPECT_EQ(Child<QComboBox>(&*again, "cmbJenisPrinter")->currentIndex(), int(TReceiptPrinterSetting::Network));
  EXPECT_EQ(Child<QLineEdit>(&*again, "edtAlamatPrinter")->text(), "192.168.1.50");
  EXPECT_EQ(Child<QComboBox>(&*again, "cmbLebarKertas")->currentText(), "58 mm");
  EXPECT_FALSE(Child<QCheckBox>(&*again, "chkLaci")->isChecked());
}

// The scale's barcode format is the shop's: set on its page, kept in the database, read back; a
// range the other way round is refused on that page.
TEST_F(SettingProgram, TheScaleFormatIsStoredForTheShop) {
  TScratchSettings settings;
  {
    auto form = open();
    Child<QLineEdit>(&*form, "edtNamaKantor")->setText("Toko Sinar");
    Child<QPlainTextEdit>(&*form, "mmoAlamatKantor")->setPlainText("Jl. Merdeka 1");
    // A fresh database starts at prefix range 20–29 with 5 item-code digits.
    EXPECT_EQ(Child<QSpinBox>(&*form, "spnAwalanDari")->value(), 20);  // defaults
    EXPECT_EQ(Child<QSpinBox>(&*form, "spnAwalanSampai")->value(), 29);
    EXPECT_EQ(Child<QSpinBox>(&*form, "spnDigitKode")->value(), 5);
    Child<QTabWidget>(&*form, "pgcSetting")->setCurrentWidget(Child<QWidget>(&*form, "tsTimbangan"));
    Child<QSpinBox>(&*form, "spnAwalanDari")->setValue(25);
    Child<QSpinBox>(&*form, "spnAwalanSampai")->setValue(21);
    // The tab is moved away on purpose so the check below shows that the refusal brings the scale
    // tab back.
    Child<QTabWidget>(&*form, "pgcSetting")->setCurrentWidget(Child<QWidget>(&*form, "tsPerusahaan"));
    // 25 above 21 is refused even though the scale tab is no longer shown.
    Child<QPushButton>(&*form, "btnOK")->click();
    EXPECT_EQ(messages->last(), "Awalan barcode timbangan: awal rentang lebih besar dari akhirnya");
    EXPECT_EQ(Child<QTabWidget>(&*form, "pgcSetting")->currentWidget(), Child<QWidget>(&*form, "tsTimbangan"));
    Child<QSpinBox>(&*form, "spnAwalanSampai")->setValue(26);
    Child<QSpinBox>(&*form, "spnDigitKode")->setValue(4);
    // With 4 item digits and Price chosen, the pattern label spells out 4 code digits followed by
    // 6 price digits.
    Child<QComboBox>(&*form, "cmbIsiTimbangan")->setCurrentIndex(TScaleFormat::Price);
    EXPECT_TRUE(Child<QLabel>(&*form, "lblPolaTimbangan")->text().contains("4 digit kode barang, 6 digit harga"))
      << Child<QLabel>(&*form, "lblPolaTimbangan")->text().toStdString();
    SaveScreenshot(form.get(), "setting-program-timbangan");
    Child<QPushButton>(&*form, "btnOK")->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
  }
  // The scale format is read back without the workstation settings file, since it is kept for the
  // shop.
  const TScaleFormat stored = ReadScaleFormat();
  EXPECT_EQ(stored.prefixFrom, 25);
  EXPECT_EQ(stored.prefixTo, 26);
  EXPECT_EQ(stored.itemDigits, 4);
  EXPECT_EQ(stored.value, TScaleFormat::Price);
  auto again = open();
  EXPECT_EQ(Child<QSpinBox>(&*again, "spnAwalanDari")->value(), 25);
  EXPECT_EQ(Child<QComboBox>(&*again, "cmbIsiTimbangan")->currentIndex(), int(TScaleFormat::Price));
}
