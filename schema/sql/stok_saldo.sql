/* The stock balance of every item in every warehouse, kept by the stock card's own triggers so
   that lists and searches read one row per item and warehouse instead of summing the card, and
   the last line number of the pair's card (nourut), so that a new card row is numbered without
   searching the card. A card row whose stok_in or stok_out is null adds nothing, as
   sum(stok_in-stok_out) does. Deleting the last rows of a card takes the number back to the last
   row left. The balance is filled from the card when the triggers are installed; a balance table
   of an older version gets its nourut column here. Each balance row also carries the change counter
   of the items' catalogue (versi, see fn_versi_data and upgrade step 008) of the write that last
   changed it, stamped by the balance's own triggers, so that a till's copy of the stock learns what
   moved through the index on it (invisible, as in the items' tables). Delimiter "$$". */
CREATE TABLE IF NOT EXISTS `kartu_stok_saldo` (
  `kodebarang` varchar(20) NOT NULL,
  `idgudang` int(11) NOT NULL,
  `stok` decimal(19,4) NOT NULL DEFAULT '0.0000',
  `nourut` int(11) NOT NULL DEFAULT 0,
  `versi` bigint NOT NULL DEFAULT 0 INVISIBLE,
  PRIMARY KEY (`kodebarang`,`idgudang`),
  KEY `ix_versi` (`versi`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8 $$

ALTER TABLE `kartu_stok_saldo` ADD COLUMN IF NOT EXISTS `nourut` int(11) NOT NULL DEFAULT 0 $$
/* The counter the balance's triggers raise; upgrade step 008 makes it too, for the items' tables.
   Made here as well for a database put back at a version before that step. */
CREATE TABLE IF NOT EXISTS `versi_data` (
  `nama` varchar(20) NOT NULL,
  `versi` bigint NOT NULL DEFAULT 0,
  PRIMARY KEY (`nama`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8 $$
INSERT IGNORE INTO `versi_data` (`nama`, `versi`) VALUES ('katalog', 0) $$

ALTER TABLE `kartu_stok_saldo` ADD COLUMN IF NOT EXISTS `versi` bigint NOT NULL DEFAULT 0 INVISIBLE $$
CREATE INDEX IF NOT EXISTS `ix_versi` ON `kartu_stok_saldo` (`versi`) $$

DROP TRIGGER IF EXISTS `kartu_stok_saldo_ai` $$
DROP TRIGGER IF EXISTS `kartu_stok_saldo_ad` $$
DROP TRIGGER IF EXISTS `kartu_stok_saldo_au` $$
DROP TRIGGER IF EXISTS `kartu_stok_saldo_versi_bi` $$
DROP TRIGGER IF EXISTS `kartu_stok_saldo_versi_bu` $$

CREATE TRIGGER `kartu_stok_saldo_versi_bi` BEFORE INSERT ON `kartu_stok_saldo` FOR EACH ROW
  SET NEW.versi = fn_versi_data() $$

CREATE TRIGGER `kartu_stok_saldo_versi_bu` BEFORE UPDATE ON `kartu_stok_saldo` FOR EACH ROW
  SET NEW.versi = fn_versi_data() $$

CREATE TRIGGER `kartu_stok_saldo_ai` AFTER INSERT ON `kartu_stok` FOR EACH ROW
  INSERT INTO kartu_stok_saldo (kodebarang, idgudang, stok, nourut)
  VALUES (NEW.kodebarang, NEW.idgudang, IFNULL(NEW.stok_in-NEW.stok_out, 0), NEW.nourut)
  ON DUPLICATE KEY UPDATE stok=stok+VALUES(stok), nourut=GREATEST(nourut, VALUES(nourut)) $$

CREATE TRIGGER `kartu_stok_saldo_ad` AFTER DELETE ON `kartu_stok` FOR EACH ROW
  UPDATE kartu_stok_saldo SET stok=stok-IFNULL(OLD.stok_in-OLD.stok_out, 0),
         nourut=IF(OLD.nourut<nourut, nourut,
                   (SELECT COALESCE(MAX(k.nourut),0) FROM kartu_stok k
                     WHERE k.kodebarang=OLD.kodebarang AND k.idgudang=OLD.idgudang))
   WHERE kodebarang=OLD.kodebarang AND idgudang=OLD.idgudang $$

CREATE TRIGGER `kartu_stok_saldo_au` AFTER UPDATE ON `kartu_stok` FOR EACH ROW
BEGIN
  UPDATE kartu_stok_saldo SET stok=stok-IFNULL(OLD.stok_in-OLD.stok_out, 0),
         nourut=IF(OLD.nourut<nourut, nourut,
                   (SELECT COALESCE(MAX(k.nourut),0) FROM kartu_stok k
                     WHERE k.kodebarang=OLD.kodebarang AND k.idgudang=OLD.idgudang))
   WHERE kodebarang=OLD.kodebarang AND idgudang=OLD.idgudang;
  INSERT INTO kartu_stok_saldo (kodebarang, idgudang, stok, nourut)
  VALUES (NEW.kodebarang, NEW.idgudang, IFNULL(NEW.stok_in-NEW.stok_out, 0), NEW.nourut)
  ON DUPLICATE KEY UPDATE stok=stok+VALUES(stok), nourut=GREATEST(nourut, VALUES(nourut));
END $$
