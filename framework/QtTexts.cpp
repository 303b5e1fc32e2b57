/*
 * Replaces the English texts of Qt's own dialogs, menus and command-line help with fixed
 * translations held in a built-in table, with no translation files to load. A QTranslator subclass
 * answers each lookup from that table by source text alone. InstallQtTexts registers it on the
 * application and turns native dialogs off, so the dialogs Qt draws itself, whose texts pass
 * through the translator, are the ones shown.
 */
#include "framework/QtTexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QTranslator>

namespace {

// Source text -> Indonesian. Keys are the texts Qt asks for (mnemonics and "%1" included).
const QHash<QString, QString> &texts() {
  // Built once on first call and shared afterwards. A key must match Qt's source string exactly,
  // including & mnemonics, trailing dots, line breaks and %1 placeholders, or the lookup misses;
  // several keys lead to the same text where Qt uses different source strings for one idea, such
  // as "Type" and "Kind".
  static const QHash<QString, QString> map = {
      // Standard buttons of message boxes and button boxes.
      {"OK", "OK"},
      {"Save", "Simpan"},
      {"Save All", "Simpan Semua"},
      {"Open", "Buka"},
      {"&Yes", "&Ya"},
      {"Yes to &All", "Ya untuk &Semua"},
      {"&No", "&Tidak"},
      {"N&o to All", "T&idak untuk Semua"},
      {"Abort", "Hentikan"},
      {"Retry", "Coba Lagi"},
      {"Ignore", "Abaikan"},
      {"Close", "Tutup"},
      {"Cancel", "Batal"},
      {"Discard", "Buang"},
      {"Don't Save", "Jangan Simpan"},
      {"Help", "Bantuan"},
      {"Apply", "Terapkan"},
      {"Reset", "Atur Ulang"},
      {"Restore Defaults", "Kembalikan Bawaan"},
      {"Show Details...", "Tampilkan Rincian..."},
      {"Hide Details...", "Sembunyikan Rincian..."},
      // The file dialog and its file list.
      {"Look in:", "Cari di:"},
      {"File &name:", "&Nama file:"},
      {"Files of type:", "Jenis file:"},
      {"&Open", "&Buka"},
      {"&Save", "&Simpan"},
      {"&Choose", "&Pilih"},
      {"Save As", "Simpan Sebagai"},
      {"Find Directory", "Pilih Folder"},
      {"Directory:", "Folder:"},
      {"Directories", "Folder"},
      {"Back", "Kembali"},
      {"Go back", "Kembali"},
      {"Forward", "Maju"},
      {"Go forward", "Maju"},
      {"Parent Directory", "Folder Induk"},
      {"Go to the parent directory", "Ke folder induk"},
      {"Create New Folder", "Buat Folder Baru"},
      {"Create a New Folder", "Buat folder baru"},
      {"List View", "Tampilan Daftar"},
      {"Change to list view mode", "Tampilkan sebagai daftar"},
      {"Detail View", "Tampilan Rincian"},
      {"Change to detail view mode", "Tampilkan dengan rincian"},
      {"New Folder", "Folder Baru"},
      {"&New Folder", "Folder &Baru"},
      {"&Rename", "&Ganti Nama"},
      {"&Delete", "&Hapus"},
      {"Show &hidden files", "Tampilkan file &tersembunyi"},
      {"Recent Places", "Tempat Terakhir"},
      {"Sidebar", "Panel Samping"},
      {"List of places and bookmarks", "Daftar tempat dan penanda"},
      {"Files", "File"},
      {"Remove", "Hapus"},
      {"All Files (*)", "Semua File (*)"},
      {"My Computer", "Komputer"},
      {"Computer", "Komputer"},
      {"Drive", "Drive"},
      {"File Folder", "Folder"},
      {"Folder", "Folder"},
      {"Alias", "Alias"},
      {"Shortcut", "Pintasan"},
      {"Unknown", "Tidak dikenal"},
      {"Name", "Nama"},
      {"Size", "Ukuran"},
      {"Kind", "Jenis"},
      {"Type", "Jenis"},
      {"Date Modified", "Tanggal Diubah"},
      {"%1 already exists.\nDo you want to replace it?", "%1 sudah ada.\nGanti file itu?"},
      {"%1\nFile not found.\nPlease verify the correct file name was given.",
       "%1\nFile tidak ditemukan.\nPeriksa nama file yang diberikan."},
      {"%1\nDirectory not found.\nPlease verify the correct directory name was given.",
       "%1\nFolder tidak ditemukan.\nPeriksa nama folder yang diberikan."},
      {"Are you sure you want to delete '%1'?", "Yakin ingin menghapus '%1'?"},
      {"'%1' is write protected.\nDo you want to delete it anyway?",
       "'%1' dilindungi dari perubahan.\nTetap hapus?"},
      {"Could not delete directory.", "Folder tidak dapat dihapus."},
      {"Invalid filename", "Nama file tidak sah"},
      {"%1 bytes", "%1 byte"},
      {"%1 KB", "%1 KB"},
      {"%1 MB", "%1 MB"},
      {"%1 GB", "%1 GB"},
      {"%1 TB", "%1 TB"},
      // Context menus of edit fields and spin boxes.
      {"&Undo", "&Batalkan"},
      {"&Redo", "&Ulangi"},
      {"Cu&t", "Po&tong"},
      {"&Copy", "&Salin"},
      {"&Paste", "&Tempel"},
      {"Delete", "Hapus"},
      {"Select All", "Pilih Semua"},
      {"&Select All", "Pilih &Semua"},
      {"Copy &Link Location", "Salin &Lokasi Tautan"},
      {"Insert Unicode control character", "Sisipkan karakter kendali Unicode"},
      {"&Step up", "&Naik"},
      {"Step &down", "&Turun"},
      // The command line's help and complaints.
      {"Displays help on commandline options.", "Menampilkan bantuan pilihan baris perintah."},
      {"Displays help, including generic Qt options.", "Menampilkan bantuan, termasuk pilihan umum Qt."},
      {"Displays version information.", "Menampilkan versi."},
      {"Usage: %1", "Pemakaian: %1"},
      {"Options:", "Pilihan:"},
      {"Arguments:", "Argumen:"},
      {"[options]", "[pilihan]"},
      {"Unknown option '%1'.", "Pilihan '%1' tidak dikenal."},
      {"Unknown options: %1.", "Pilihan tidak dikenal: %1."},
      {"Missing value after '%1'.", "Nilai setelah '%1' tidak ada."},
      {"Unexpected value after '%1'.", "Nilai setelah '%1' tidak diharapkan."},
      // The calendar of date pickers.
      {"Previous Month", "Bulan Sebelumnya"},
      {"Next Month", "Bulan Berikutnya"},
      {"Week", "Minggu"},
  };
  // A reference to the static is returned, so no lookup copies the table.
  return map;
}

// Context, disambiguation and plural count are ignored, so a source text gets the same translation
// in every Qt class that asks for it.
class TQtTexts : public QTranslator {
public:
  using QTranslator::QTranslator;
  // Nothing is ever loaded from a file, so the default isEmpty would report true; overriding it
  // makes the translator claim entries.
  bool isEmpty() const override { return false; }
  // A text missing from the table gives a null string, which Qt treats as no translation and so
  // shows the source text.
  QString translate(const char *, const char *sourceText, const char *, int) const override {
    return texts().value(QString::fromUtf8(sourceText));
  }
};

}  // namespace

// app is dereferenced and becomes the translator's owner, so it must be an existing application
// object.
void InstallQtTexts(QCoreApplication *app) {
  // Native platform dialogs draw their own texts, so they are switched off for the whole
  // application to let the file and message dialogs use these translations.
  QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
  // Parented to app, the translator is deleted with it; Qt searches translators newest first, so
  // one installed later wins for the texts it knows.
  app->installTranslator(new TQtTexts(app));
}
