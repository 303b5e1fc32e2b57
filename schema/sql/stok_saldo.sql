/* The stock balance of every item in every warehouse, kept by the stock card's own triggers so
   that lists and searches read one row per item and warehouse instead of summing the card.
   A card row whose stok_in or stok_out is null adds nothing, as sum(stok_in-stok_out) does.
   The balance is filled from the card when the triggers are installed. Delimiter "$$". */
CREATE TABLE IF NOT EXISTS `kartu_stok_saldo` (
  `kodebarang` varchar(20) NOT NULL,
  `idgudang` int(11) NOT NULL,
  `stok` decimal(19,4) NOT NULL DEFAULT '0.0000',
  PRIMARY KEY (`kodebarang`,`idgudang`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8 $$

DROP TRIGGER IF EXISTS `kartu_stok_saldo_ai` $$
DROP TRIGGER IF EXISTS `kartu_stok_saldo_ad` $$
DROP TRIGGER IF EXISTS `kartu_stok_saldo_au` $$

CREATE TRIGGER `kartu_stok_saldo_ai` AFTER INSERT ON `kartu_stok` FOR EACH ROW
  INSERT INTO kartu_stok_saldo (kodebarang, idgudang, stok)
  VALUES (NEW.kodebarang, NEW.idgudang, IFNULL(NEW.stok_in-NEW.stok_out, 0))
  ON DUPLICATE KEY UPDATE stok=stok+VALUES(stok) $$

CREATE TRIGGER `kartu_stok_saldo_ad` AFTER DELETE ON `kartu_stok` FOR EACH ROW
  UPDATE kartu_stok_saldo SET stok=stok-IFNULL(OLD.stok_in-OLD.stok_out, 0)
   WHERE kodebarang=OLD.kodebarang AND idgudang=OLD.idgudang $$

CREATE TRIGGER `kartu_stok_saldo_au` AFTER UPDATE ON `kartu_stok` FOR EACH ROW
BEGIN
  UPDATE kartu_stok_saldo SET stok=stok-IFNULL(OLD.stok_in-OLD.stok_out, 0)
   WHERE kodebarang=OLD.kodebarang AND idgudang=OLD.idgudang;
  INSERT INTO kartu_stok_saldo (kodebarang, idgudang, stok)
  VALUES (NEW.kodebarang, NEW.idgudang, IFNULL(NEW.stok_in-NEW.stok_out, 0))
  ON DUPLICATE KEY UPDATE stok=stok+VALUES(stok);
END $$
