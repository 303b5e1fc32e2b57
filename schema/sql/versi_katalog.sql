/* The triggers that keep the catalogue's change counter on the items' tables (see upgrade step 008,
   which adds the columns and tables they write, and fn_versi_data): each row written in barang,
   barang_harga and barang_satuan is stamped with the counter in `versi`, and the code of an item
   that loses a row (deleted, or moved to another code) is logged in katalog_hapus. Made anew at
   each install, like the balance's; only on a database that has the step's columns.
   Delimiter "$$". */
DROP TRIGGER IF EXISTS `barang_versi_bi` $$
DROP TRIGGER IF EXISTS `barang_versi_bu` $$
DROP TRIGGER IF EXISTS `barang_versi_au` $$
DROP TRIGGER IF EXISTS `barang_versi_ad` $$
DROP TRIGGER IF EXISTS `barang_harga_versi_bi` $$
DROP TRIGGER IF EXISTS `barang_harga_versi_bu` $$
DROP TRIGGER IF EXISTS `barang_harga_versi_au` $$
DROP TRIGGER IF EXISTS `barang_harga_versi_ad` $$
DROP TRIGGER IF EXISTS `barang_satuan_versi_bi` $$
DROP TRIGGER IF EXISTS `barang_satuan_versi_bu` $$
DROP TRIGGER IF EXISTS `barang_satuan_versi_au` $$
DROP TRIGGER IF EXISTS `barang_satuan_versi_ad` $$

CREATE TRIGGER `barang_versi_bi` BEFORE INSERT ON `barang` FOR EACH ROW
  SET NEW.`versi` = fn_versi_data() $$
CREATE TRIGGER `barang_versi_bu` BEFORE UPDATE ON `barang` FOR EACH ROW
  SET NEW.`versi` = fn_versi_data() $$
CREATE TRIGGER `barang_versi_au` AFTER UPDATE ON `barang` FOR EACH ROW
  INSERT INTO `katalog_hapus` (`versi`, `kodebarang`)
  SELECT fn_versi_data(), OLD.`kodebarang` FROM DUAL WHERE OLD.`kodebarang` <> NEW.`kodebarang` $$
CREATE TRIGGER `barang_versi_ad` AFTER DELETE ON `barang` FOR EACH ROW
  INSERT INTO `katalog_hapus` (`versi`, `kodebarang`) VALUES (fn_versi_data(), OLD.`kodebarang`) $$
CREATE TRIGGER `barang_harga_versi_bi` BEFORE INSERT ON `barang_harga` FOR EACH ROW
  SET NEW.`versi` = fn_versi_data() $$
CREATE TRIGGER `barang_harga_versi_bu` BEFORE UPDATE ON `barang_harga` FOR EACH ROW
  SET NEW.`versi` = fn_versi_data() $$
CREATE TRIGGER `barang_harga_versi_au` AFTER UPDATE ON `barang_harga` FOR EACH ROW
  INSERT INTO `katalog_hapus` (`versi`, `kodebarang`)
  SELECT fn_versi_data(), OLD.`kodebarang` FROM DUAL WHERE OLD.`kodebarang` <> NEW.`kodebarang` $$
CREATE TRIGGER `barang_harga_versi_ad` AFTER DELETE ON `barang_harga` FOR EACH ROW
  INSERT INTO `katalog_hapus` (`versi`, `kodebarang`) VALUES (fn_versi_data(), OLD.`kodebarang`) $$
CREATE TRIGGER `barang_satuan_versi_bi` BEFORE INSERT ON `barang_satuan` FOR EACH ROW
  SET NEW.`versi` = fn_versi_data() $$
CREATE TRIGGER `barang_satuan_versi_bu` BEFORE UPDATE ON `barang_satuan` FOR EACH ROW
  SET NEW.`versi` = fn_versi_data() $$
CREATE TRIGGER `barang_satuan_versi_au` AFTER UPDATE ON `barang_satuan` FOR EACH ROW
  INSERT INTO `katalog_hapus` (`versi`, `kodebarang`)
  SELECT fn_versi_data(), OLD.`kodebarang` FROM DUAL WHERE OLD.`kodebarang` <> NEW.`kodebarang` $$
CREATE TRIGGER `barang_satuan_versi_ad` AFTER DELETE ON `barang_satuan` FOR EACH ROW
  INSERT INTO `katalog_hapus` (`versi`, `kodebarang`) VALUES (fn_versi_data(), OLD.`kodebarang`) $$
