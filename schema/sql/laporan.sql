/* What the reports (ribbon page Laporan) need of a database; safe to run again. Delimiter "$$".
   - kartu_stok.hpp: the cost of one base unit of the item when the row was written (the item's
     hargapokok at that moment), so that a sale's cost of goods sold is the cost it had when the
     goods left, not today's. A trigger fills it from the item's own row (one read by its primary
     key, a row the sale has just read); rows written before it existed keep NULL, and the reports
     take the item's current cost for them.
   - an index on the card's date, for the stock of every item as of a past day and for the sales of
     the last days (reorder list).
   - the last filter of each report per user.
   - the seven report menus (22..28) for the Administrator level of an existing database.
   - jual_harian: the sales and sales returns of each day, item and warehouse, kept by the card's
     own triggers in the transaction that writes or deletes a sale's or a return's card row, so that
     it can never disagree with the documents. A sale row reads its line and header (by primary
     key), a return row the sale's line and card row; the delete reads the same rows, so the program
     deletes a document's card rows before it changes its lines. A card row without its cost (written
     before the cost was kept) counts the item's current cost, as the reports did. Filled from the
     card by the program (RebuildJualHarian) whenever this script is applied.
   - jual_kasir: the same sales and returns per day, hour, warehouse, user and document, with the
     number of sales, kept by the same triggers. Its keys are the card row's own (the hour and the
     user it was booked at and by), so taking a row back always finds the figures it added whatever
     the header became since. A row per document: tills of one user never wait for each other on it.
     A sale is counted once, at its card row of its lowest item code.
   - stok_harian: what each day moved of each item in each warehouse (in less out) and the item's
     cost when the day's first row of it was booked (the row's hpp, written before a purchase changes
     the cost), kept by the same triggers for every kind of row. The stock as of a past day is the
     kept balance less the days after it, valued at the cost of the first of those days (the cost
     it still had at the end of that day): one grouped read of the days instead of every card row
     since and a search of each item's card.
   - jual_bulanan and stok_bulanan (tables of upgrade step 009): the same figures per month, added
     to by the same calls right after the day's row of the same item and warehouse, so a sale locks
     nothing in another order than before: every card row is written under its item's and
     warehouse's balance row (the booking procedures lock it, and sp_stok_harian locks it for a row
     taken off before the day's and month's rows, whatever order the card's triggers run in), so no
     two writers ever wait on a month's row. */
ALTER TABLE `kartu_stok` ADD COLUMN IF NOT EXISTS `hpp` decimal(19,4) DEFAULT NULL $$

CREATE INDEX IF NOT EXISTS `ix_tanggal` ON `kartu_stok` (`tanggal`) $$

DROP TRIGGER IF EXISTS `kartu_stok_hpp_bi` $$
CREATE TRIGGER `kartu_stok_hpp_bi` BEFORE INSERT ON `kartu_stok` FOR EACH ROW
  SET NEW.hpp = IFNULL(NEW.hpp, (SELECT b.hargapokok FROM barang b WHERE b.kodebarang=NEW.kodebarang)) $$

CREATE TABLE IF NOT EXISTS `jual_harian` (
  `tanggal` date NOT NULL,
  `kodebarang` varchar(20) NOT NULL,
  `idgudang` int(11) NOT NULL,
  `qty` decimal(24,6) NOT NULL DEFAULT 0,
  `bruto` decimal(24,6) NOT NULL DEFAULT 0,
  `diskbaris` decimal(24,6) NOT NULL DEFAULT 0,
  `disknota` decimal(24,6) NOT NULL DEFAULT 0,
  `hpp` decimal(24,6) NOT NULL DEFAULT 0,
  `qtyretur` decimal(24,6) NOT NULL DEFAULT 0,
  `retur` decimal(24,6) NOT NULL DEFAULT 0,
  `hppretur` decimal(24,6) NOT NULL DEFAULT 0,
  PRIMARY KEY (`tanggal`, `idgudang`, `kodebarang`),
  KEY `ix_kodebarang` (`kodebarang`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8 $$

CREATE TABLE IF NOT EXISTS `stok_harian` (
  `tanggal` date NOT NULL,
  `idgudang` int(11) NOT NULL,
  `kodebarang` varchar(20) NOT NULL,
  `gerak` decimal(24,6) NOT NULL DEFAULT 0,
  `hpp` decimal(19,4) DEFAULT NULL,
  PRIMARY KEY (`tanggal`, `idgudang`, `kodebarang`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8 $$

CREATE TABLE IF NOT EXISTS `jual_kasir` (
  `tanggal` date NOT NULL,
  `idgudang` int(11) NOT NULL,
  `iduser` int(11) NOT NULL,
  `jam` tinyint(4) NOT NULL,
  `nomor` varchar(20) NOT NULL,
  `jumlah` int(11) NOT NULL DEFAULT 0,
  `netto` decimal(24,6) NOT NULL DEFAULT 0,
  `diskon` decimal(24,6) NOT NULL DEFAULT 0,
  `retur` decimal(24,6) NOT NULL DEFAULT 0,
  `bruto` decimal(24,6) NOT NULL DEFAULT 0,
  `diskbaris` decimal(24,6) NOT NULL DEFAULT 0,
  `hpp` decimal(24,6) NOT NULL DEFAULT 0,
  PRIMARY KEY (`tanggal`, `idgudang`, `iduser`, `jam`, `nomor`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8 $$

/* The gross, the lines' discounts and the cost of goods (less that of the goods back) per
   document, so that the sales summary reads one row a sale instead of one a line. Added to the
   table of an older database; the connect that installs this script counts them anew. */
ALTER TABLE `jual_kasir` ADD COLUMN IF NOT EXISTS `bruto` decimal(24,6) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS `diskbaris` decimal(24,6) NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS `hpp` decimal(24,6) NOT NULL DEFAULT 0 $$

/* Adds (p_arah 1) or takes back (p_arah -1) what one card row of a sale (jenis 1) or a sales
   return (jenis 6) brings to its day. A sale's line and header are read by their primary keys, a
   return's sale line and the sale's card row of the item by their keys too. The reads are sums,
   which give a row even when there is nothing: a SELECT INTO that finds no row would raise NOT
   FOUND, which the booking procedures' cursor loops take for their end. */
DROP PROCEDURE IF EXISTS `sp_jual_harian` $$
CREATE PROCEDURE `sp_jual_harian`(IN `p_arah` INT, IN `p_jenis` INT, IN `p_kodetransaksi` VARCHAR(20),
    IN `p_kodebarang` VARCHAR(20), IN `p_idgudang` INT, IN `p_tanggal` DATETIME,
    IN `p_stok_in` DECIMAL(19,4), IN `p_stok_out` DECIMAL(19,4), IN `p_hpp` DECIMAL(19,4), IN `p_iduser` INT)
    NOT DETERMINISTIC
    MODIFIES SQL DATA
    SQL SECURITY INVOKER
    COMMENT 'velmora laporan: belum dihitung'
harian: BEGIN
  DECLARE v_bruto, v_diskbaris, v_disknota, v_retur, v_hppretur DECIMAL(40,12) DEFAULT 0;
  DECLARE v_ada, v_nota INT DEFAULT 0;
  DECLARE v_hpp DECIMAL(40,12) DEFAULT 0;
  DECLARE v_bulan DATE DEFAULT DATE(p_tanggal) - INTERVAL DAYOFMONTH(p_tanggal)-1 DAY;
  IF p_jenis = 1 THEN
    SELECT COUNT(*), SUM(jd.qty*jd.hargajual), SUM(jd.qty*(jd.hargajual*jd.diskpersen/100+jd.disknilai)),
           SUM(jd.qty*(jd.hargajual*(1-jd.diskpersen/100)-jd.disknilai)
                 *(j.diskpersen/100+COALESCE(j.disknilai/NULLIF(j.subtotal,0),0))),
           MAX(p_kodebarang=(SELECT MIN(x.kodebarang) FROM jualdetail x WHERE x.nonota=j.nonota))
      INTO v_ada, v_bruto, v_diskbaris, v_disknota, v_nota
      FROM jual j JOIN jualdetail jd ON jd.nonota=j.nonota AND jd.kodebarang=p_kodebarang
     WHERE j.nonota=p_kodetransaksi;
    IF v_ada = 0 THEN LEAVE harian; END IF;
    SET v_hpp = p_stok_out*COALESCE(p_hpp, (SELECT b.hargapokok FROM barang b WHERE b.kodebarang=p_kodebarang), 0);
    INSERT INTO jual_kasir (tanggal, idgudang, iduser, jam, nomor, jumlah, netto, diskon, bruto, diskbaris, hpp)
    VALUES (DATE(p_tanggal), p_idgudang, COALESCE(p_iduser,0), HOUR(p_tanggal), p_kodetransaksi, p_arah*v_nota,
            p_arah*(v_bruto-v_diskbaris-v_disknota), p_arah*(v_diskbaris+v_disknota), p_arah*v_bruto,
            p_arah*v_diskbaris, p_arah*v_hpp)
    ON DUPLICATE KEY UPDATE jumlah=jumlah+VALUES(jumlah), netto=netto+VALUES(netto), diskon=diskon+VALUES(diskon),
                            bruto=bruto+VALUES(bruto), diskbaris=diskbaris+VALUES(diskbaris), hpp=hpp+VALUES(hpp);
    INSERT INTO jual_harian (tanggal, kodebarang, idgudang, qty, bruto, diskbaris, disknota, hpp)
    VALUES (DATE(p_tanggal), p_kodebarang, p_idgudang, p_arah*p_stok_out, p_arah*v_bruto, p_arah*v_diskbaris,
            p_arah*v_disknota, p_arah*v_hpp)
    ON DUPLICATE KEY UPDATE qty=qty+VALUES(qty), bruto=bruto+VALUES(bruto), diskbaris=diskbaris+VALUES(diskbaris),
                            disknota=disknota+VALUES(disknota), hpp=hpp+VALUES(hpp);
    INSERT INTO jual_bulanan (bulan, idgudang, kodebarang, qty, bruto, diskbaris, disknota, hpp)
    VALUES (v_bulan, p_idgudang, p_kodebarang, p_arah*p_stok_out, p_arah*v_bruto, p_arah*v_diskbaris,
            p_arah*v_disknota, p_arah*v_hpp)
    ON DUPLICATE KEY UPDATE qty=qty+VALUES(qty), bruto=bruto+VALUES(bruto), diskbaris=diskbaris+VALUES(diskbaris),
                            disknota=disknota+VALUES(disknota), hpp=hpp+VALUES(hpp);
  ELSEIF p_jenis = 6 THEN
    -- The value of the goods back: what the sale took for them, line and note discount off.
    SELECT COUNT(*), SUM(COALESCE(p_stok_in*jd.qty*(jd.hargajual*(1-jd.diskpersen/100)-jd.disknilai)
                       *(1-(j.diskpersen/100+COALESCE(j.disknilai/NULLIF(j.subtotal,0),0)))
                       /NULLIF((SELECT SUM(ks.stok_out) FROM kartu_stok ks WHERE ks.kodetransaksi=r.nonota
                                   AND ks.kodebarang=p_kodebarang AND ks.jenistransaksi=1),0), 0)),
           SUM(p_stok_in*COALESCE((SELECT MAX(ks.hpp) FROM kartu_stok ks WHERE ks.kodetransaksi=r.nonota
                                  AND ks.kodebarang=p_kodebarang AND ks.jenistransaksi=1),
                              (SELECT b.hargapokok FROM barang b WHERE b.kodebarang=p_kodebarang), 0))
      INTO v_ada, v_retur, v_hppretur
      FROM returjual r JOIN jual j ON j.nonota=r.nonota
      JOIN jualdetail jd ON jd.nonota=r.nonota AND jd.kodebarang=p_kodebarang
     WHERE r.noreturjual=p_kodetransaksi;
    IF v_ada = 0 THEN LEAVE harian; END IF;
    INSERT INTO jual_kasir (tanggal, idgudang, iduser, jam, nomor, retur, hpp)
    VALUES (DATE(p_tanggal), p_idgudang, COALESCE(p_iduser,0), HOUR(p_tanggal), p_kodetransaksi, p_arah*v_retur,
            -p_arah*v_hppretur)
    ON DUPLICATE KEY UPDATE retur=retur+VALUES(retur), hpp=hpp+VALUES(hpp);
    INSERT INTO jual_harian (tanggal, kodebarang, idgudang, qtyretur, retur, hppretur)
    VALUES (DATE(p_tanggal), p_kodebarang, p_idgudang, p_arah*p_stok_in, p_arah*v_retur, p_arah*v_hppretur)
    ON DUPLICATE KEY UPDATE qtyretur=qtyretur+VALUES(qtyretur), retur=retur+VALUES(retur),
                            hppretur=hppretur+VALUES(hppretur);
    INSERT INTO jual_bulanan (bulan, idgudang, kodebarang, qtyretur, retur, hppretur)
    VALUES (v_bulan, p_idgudang, p_kodebarang, p_arah*p_stok_in, p_arah*v_retur, p_arah*v_hppretur)
    ON DUPLICATE KEY UPDATE qtyretur=qtyretur+VALUES(qtyretur), retur=retur+VALUES(retur),
                            hppretur=hppretur+VALUES(hppretur);
  END IF;
  -- A day whose sales were all taken back leaves no row, as it has no sale to show.
  IF p_arah < 0 THEN
    DELETE FROM jual_harian
     WHERE tanggal=DATE(p_tanggal) AND idgudang=p_idgudang AND kodebarang=p_kodebarang AND qty=0 AND bruto=0
       AND diskbaris=0 AND disknota=0 AND hpp=0 AND qtyretur=0 AND retur=0 AND hppretur=0;
    DELETE FROM jual_bulanan
     WHERE bulan=v_bulan AND idgudang=p_idgudang AND kodebarang=p_kodebarang AND qty=0 AND bruto=0
       AND diskbaris=0 AND disknota=0 AND hpp=0 AND qtyretur=0 AND retur=0 AND hppretur=0;
    DELETE FROM jual_kasir
     WHERE tanggal=DATE(p_tanggal) AND idgudang=p_idgudang AND iduser=COALESCE(p_iduser,0) AND jam=HOUR(p_tanggal)
       AND nomor=p_kodetransaksi AND jumlah=0 AND netto=0 AND diskon=0 AND retur=0 AND bruto=0 AND diskbaris=0
       AND hpp=0;
  END IF;
END harian $$

/* Adds what one card row moved (in less out, or its opposite when the row goes) to its day and its
   month. A day's cost is that of the row that made the day's row; a month's that of its first day
   that moved, taken from the row that makes an earlier day than the month had (that row makes the
   day's row too), so it is always the cost of the month's first day as stok_harian keeps it. The
   assignments run left to right: the cost is chosen against the month's first day before it moves.
   A row taken off the card (p_kunci 1) locks its item's and warehouse's balance row first: the
   balance's own trigger writes that row, but the triggers of one event run in the order they were
   made, and a balance made anew after these would otherwise let an un-posting take the day's and
   month's rows before the balance row a till holds. A row written holds it already: the booking
   procedures lock it before they write, so a sale pays nothing for this. */
DROP PROCEDURE IF EXISTS `sp_stok_harian` $$
CREATE PROCEDURE `sp_stok_harian`(IN `p_tanggal` DATETIME, IN `p_idgudang` INT, IN `p_kodebarang` VARCHAR(20),
    IN `p_gerak` DECIMAL(24,6), IN `p_hpp` DECIMAL(19,4), IN `p_kunci` INT)
    NOT DETERMINISTIC
    MODIFIES SQL DATA
    SQL SECURITY INVOKER
BEGIN
  DECLARE v_kunci INT DEFAULT 0;
  IF p_kunci THEN
    SELECT COUNT(*) INTO v_kunci FROM kartu_stok_saldo WHERE kodebarang=p_kodebarang AND idgudang=p_idgudang FOR UPDATE;
  END IF;
  INSERT INTO stok_harian (tanggal, idgudang, kodebarang, gerak, hpp)
  VALUES (DATE(p_tanggal), p_idgudang, p_kodebarang, p_gerak, p_hpp)
  ON DUPLICATE KEY UPDATE gerak=gerak+VALUES(gerak);
  INSERT INTO stok_bulanan (bulan, idgudang, kodebarang, gerak, hari, hpp)
  VALUES (DATE(p_tanggal) - INTERVAL DAYOFMONTH(p_tanggal)-1 DAY, p_idgudang, p_kodebarang, p_gerak, DATE(p_tanggal), p_hpp)
  ON DUPLICATE KEY UPDATE gerak=gerak+VALUES(gerak), hpp=IF(VALUES(hari)<hari, VALUES(hpp), hpp),
                          hari=LEAST(hari, VALUES(hari));
END $$

DROP TRIGGER IF EXISTS `kartu_stok_harian_ai` $$
CREATE TRIGGER `kartu_stok_harian_ai` AFTER INSERT ON `kartu_stok` FOR EACH ROW
BEGIN
  CALL sp_stok_harian(NEW.tanggal, NEW.idgudang, NEW.kodebarang, COALESCE(NEW.stok_in,0)-COALESCE(NEW.stok_out,0), NEW.hpp, 0);
  IF NEW.jenistransaksi IN (1, 6) THEN
    CALL sp_jual_harian(1, NEW.jenistransaksi, NEW.kodetransaksi, NEW.kodebarang, NEW.idgudang, NEW.tanggal,
                        NEW.stok_in, NEW.stok_out, NEW.hpp, NEW.iduser);
  END IF;
END $$

DROP TRIGGER IF EXISTS `kartu_stok_harian_ad` $$
CREATE TRIGGER `kartu_stok_harian_ad` AFTER DELETE ON `kartu_stok` FOR EACH ROW
BEGIN
  CALL sp_stok_harian(OLD.tanggal, OLD.idgudang, OLD.kodebarang, COALESCE(OLD.stok_out,0)-COALESCE(OLD.stok_in,0), OLD.hpp, 1);
  IF OLD.jenistransaksi IN (1, 6) THEN
    CALL sp_jual_harian(-1, OLD.jenistransaksi, OLD.kodetransaksi, OLD.kodebarang, OLD.idgudang, OLD.tanggal,
                        OLD.stok_in, OLD.stok_out, OLD.hpp, OLD.iduser);
  END IF;
END $$

DROP TRIGGER IF EXISTS `kartu_stok_harian_au` $$
CREATE TRIGGER `kartu_stok_harian_au` AFTER UPDATE ON `kartu_stok` FOR EACH ROW
BEGIN
  CALL sp_stok_harian(OLD.tanggal, OLD.idgudang, OLD.kodebarang, COALESCE(OLD.stok_out,0)-COALESCE(OLD.stok_in,0), OLD.hpp, 1);
  CALL sp_stok_harian(NEW.tanggal, NEW.idgudang, NEW.kodebarang, COALESCE(NEW.stok_in,0)-COALESCE(NEW.stok_out,0), NEW.hpp, 1);
  IF OLD.jenistransaksi IN (1, 6) THEN
    CALL sp_jual_harian(-1, OLD.jenistransaksi, OLD.kodetransaksi, OLD.kodebarang, OLD.idgudang, OLD.tanggal,
                        OLD.stok_in, OLD.stok_out, OLD.hpp, OLD.iduser);
  END IF;
  IF NEW.jenistransaksi IN (1, 6) THEN
    CALL sp_jual_harian(1, NEW.jenistransaksi, NEW.kodetransaksi, NEW.kodebarang, NEW.idgudang, NEW.tanggal,
                        NEW.stok_in, NEW.stok_out, NEW.hpp, NEW.iduser);
  END IF;
END $$

CREATE TABLE IF NOT EXISTS `laporan_filter` (
  `iduser` int(11) NOT NULL,
  `laporan` varchar(40) NOT NULL,
  `nilai` text,
  PRIMARY KEY (`iduser`, `laporan`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8 $$

INSERT IGNORE INTO `user_hakakses` (`idlevel`, `idmenu`, `status`, `tambah`, `ubah`, `hapus`, `cetak`)
  SELECT `idlevel`, `m`.`idmenu`, 1, 1, 1, 1, 1 FROM `user_level`
    JOIN (SELECT 22 AS `idmenu` UNION ALL SELECT 23 UNION ALL SELECT 24 UNION ALL SELECT 25
          UNION ALL SELECT 26 UNION ALL SELECT 27 UNION ALL SELECT 28) `m`
  WHERE `idlevel` = 1 $$
