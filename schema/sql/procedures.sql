/* Stock-card procedures and document numbering. Delimiter "$$".
   Each procedure drops its previous version first, so the script also brings the procedures of an
   older database up to date (ApplyKeys runs it when they do not all carry this script's comment, ProceduresVersion).
   They are created for the account that runs the script and run with the rights of the caller
   (SQL SECURITY INVOKER): they touch only tables the program writes itself, so they need no
   rights of their own and keep working when the installing account is gone.
   Every movement procedure appends its rows through sp_kartu_stok_tambah.
   Detail rows are taken in item order so that concurrent documents lock in the same order. */

/* Appends one row to the stock card of an item in a warehouse, numbered after the last row left
   (the number the balance row keeps, so the card itself is not searched).
   Before it reads the last line number (and the balance) it locks one row standing for the pair:
   its barang_stok row, or the item's own row while the pair has none. Inside the caller's
   transaction the lock is held until the commit, so two workstations booking the same item and
   warehouse take turns instead of both reading the same last line. (Locking the stock-card range
   itself is not enough under READ COMMITTED.)
   harga_saldo = (the balance before this row when p_dengan_saldo, else 0, plus p_qty_nilai)
                 x p_harga_nilai; the balance is the one the stock card's triggers keep.
   A movement of nothing (no stock in and none out) writes no row.
   p_tanggal holds the time of day too: the callers give the document's date at the time it is
   booked (a stock count: at the time it was counted), so that a count can tell what moved before
   it on its own day. */
DROP PROCEDURE IF EXISTS `sp_kartu_stok_tambah` $$
CREATE PROCEDURE `sp_kartu_stok_tambah`(IN `p_kodebarang` VARCHAR(20), IN `p_idgudang` INT,
    IN `p_kodetransaksi` VARCHAR(20), IN `p_tanggal` DATETIME, IN `p_jenistransaksi` INT, IN `p_iduser` INT,
    IN `p_stok_in` DECIMAL(19,4), IN `p_harga_in` DECIMAL(40,12),
    IN `p_stok_out` DECIMAL(19,4), IN `p_harga_out` DECIMAL(40,12),
    IN `p_dengan_saldo` BOOLEAN, IN `p_qty_nilai` DECIMAL(19,4), IN `p_harga_nilai` DECIMAL(40,12))
    NOT DETERMINISTIC
    CONTAINS SQL
    SQL SECURITY INVOKER
    COMMENT 'velmora prosedur 6'
tambah: BEGIN
  DECLARE v_nourut INT;
  DECLARE v_kunci INT;
  DECLARE v_saldo DECIMAL(40,12) DEFAULT 0;

  IF p_stok_in = 0 AND p_stok_out = 0 THEN
    LEAVE tambah;
  END IF;
  SELECT COUNT(*) INTO v_kunci FROM barang_stok WHERE kodebarang=p_kodebarang AND idgudang=p_idgudang FOR UPDATE;
  IF v_kunci = 0 THEN
    SELECT COUNT(*) INTO v_kunci FROM barang WHERE kodebarang=p_kodebarang FOR UPDATE;
  END IF;
  SELECT COALESCE(MAX(nourut),0), COALESCE(MAX(stok),0) INTO v_nourut, v_saldo
    FROM kartu_stok_saldo WHERE kodebarang=p_kodebarang AND idgudang=p_idgudang FOR UPDATE;
  IF NOT p_dengan_saldo THEN
    SET v_saldo = 0;
  END IF;

  INSERT INTO kartu_stok (kodebarang, idgudang, nourut, kodetransaksi, tanggal, stok_in, harga_in,
                          stok_out, harga_out, jenistransaksi, harga_saldo, iduser)
  VALUES (p_kodebarang, p_idgudang, v_nourut+1, p_kodetransaksi, p_tanggal, p_stok_in, p_harga_in,
          p_stok_out, p_harga_out, p_jenistransaksi, (v_saldo+p_qty_nilai)*p_harga_nilai, p_iduser);
END tambah $$

/* How many base units (barang.idsatuan) one unit p_idsatuan of the item holds: 1 for the base unit
   (or no unit), jumlahasli/jumlahkonv of its conversion row otherwise (1 Box = 12 Pcs gives 12).
   Documents keep their lines in the unit the user chose; the stock card counts base units at the
   price of one base unit. */
DROP FUNCTION IF EXISTS `fn_konversi` $$
CREATE FUNCTION `fn_konversi`(`p_kodebarang` VARCHAR(20), `p_idsatuan` INT) RETURNS DECIMAL(40,12)
    NOT DETERMINISTIC
    READS SQL DATA
    SQL SECURITY INVOKER
    COMMENT 'velmora prosedur 6'
BEGIN
  DECLARE v_faktor DECIMAL(40,12) DEFAULT NULL;
  SELECT bs.jumlahasli/bs.jumlahkonv INTO v_faktor
    FROM barang_satuan bs JOIN barang b ON b.kodebarang=bs.kodebarang
   WHERE bs.kodebarang=p_kodebarang AND bs.idsatuan_konv=p_idsatuan AND bs.idsatuan_konv<>b.idsatuan
     AND bs.jumlahkonv<>0 AND bs.jumlahasli>0
   LIMIT 1;
  RETURN COALESCE(v_faktor, 1);
END $$

DROP PROCEDURE IF EXISTS `sp_kartu_stok_beli` $$
CREATE PROCEDURE `sp_kartu_stok_beli`(IN `nofaktur_in` VARCHAR(20))
    NOT DETERMINISTIC
    CONTAINS SQL
    SQL SECURITY INVOKER
    COMMENT 'velmora prosedur 6'
BEGIN
  DECLARE selesai INT DEFAULT 0;
  DECLARE v_kodebarang VARCHAR(20);
  DECLARE v_idgudang INT;
  DECLARE v_nofaktur VARCHAR(20);
  DECLARE v_tanggal DATETIME;
  DECLARE v_qty DECIMAL(19,4);
  DECLARE v_iduser INT;
  DECLARE v_harga DECIMAL(40,12);
  DECLARE v_hargajual DECIMAL(19,4);
  DECLARE v_idsatuan INT;
  -- A line in another unit than the item's base unit (a box of 12) books base units at the cost of
  -- one base unit: its quantity times, its price divided by what one such unit holds. The line's
  -- selling price is the level-1 price of the base unit.
  DECLARE cur CURSOR FOR
    SELECT bd.kodebarang, b.idgudang, b.nofaktur, TIMESTAMP(b.tanggal, CURTIME()), bd.qty*fn_konversi(bd.kodebarang, bd.idsatuan), b.iduser,
           (bd.hargabeli-bd.disknominal+bd.pajaknominal)/fn_konversi(bd.kodebarang, bd.idsatuan), bd.hargajual,
           (select idsatuan from barang where kodebarang=bd.kodebarang)
      FROM belidetail bd LEFT JOIN beli b ON b.nofaktur=bd.nofaktur
     WHERE bd.nofaktur=nofaktur_in
     ORDER BY bd.kodebarang;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET selesai = 1;

  OPEN cur;
  baris: LOOP
    FETCH cur INTO v_kodebarang, v_idgudang, v_nofaktur, v_tanggal, v_qty, v_iduser,
                   v_harga, v_hargajual, v_idsatuan;
    IF selesai = 1 THEN LEAVE baris; END IF;

    CALL sp_kartu_stok_tambah(v_kodebarang, v_idgudang, v_nofaktur, v_tanggal, 2, v_iduser,
                              v_qty, v_harga, 0, 0, TRUE, v_qty, v_harga);
    -- A line that bought nothing sets no price (a stored purchase may hold one from an older version).
    IF v_qty > 0 THEN
      INSERT IGNORE INTO barang_stok (kodebarang, idgudang) VALUES (v_kodebarang, v_idgudang);
      INSERT IGNORE INTO barang_harga (kodebarang, idharga, hargajual, idsatuan)
      VALUES (v_kodebarang, 1, v_hargajual, v_idsatuan);
      UPDATE barang SET hargapokok=v_harga WHERE kodebarang=v_kodebarang;
      UPDATE barang_harga SET hargajual=v_hargajual, idsatuan=v_idsatuan WHERE idharga=1 AND kodebarang=v_kodebarang;
    END IF;
  END LOOP;
  CLOSE cur;
END $$

DROP PROCEDURE IF EXISTS `sp_kartu_stok_jual` $$
CREATE PROCEDURE `sp_kartu_stok_jual`(IN `nonota_in` VARCHAR(20))
    NOT DETERMINISTIC
    CONTAINS SQL
    SQL SECURITY INVOKER
    COMMENT 'velmora prosedur 6'
BEGIN
  DECLARE selesai INT DEFAULT 0;
  DECLARE v_kodebarang VARCHAR(20);
  DECLARE v_idgudang INT;
  DECLARE v_nonota VARCHAR(20);
  DECLARE v_tanggal DATETIME;
  DECLARE v_qty DECIMAL(19,4);
  DECLARE v_iduser INT;
  DECLARE v_harga DECIMAL(40,12);
  DECLARE cur CURSOR FOR
    SELECT jd.kodebarang, j.idgudang, j.nonota, TIMESTAMP(j.tanggal, CURTIME()), jd.qty*fn_konversi(jd.kodebarang, jd.idsatuan), j.iduser,
           (jd.hargajual-(jd.diskpersen/100*jd.hargajual)-jd.disknilai)
             *(1-((j.diskpersen/100)+(j.disknilai/j.subtotal)))/fn_konversi(jd.kodebarang, jd.idsatuan)
      FROM jualdetail jd LEFT JOIN jual j ON j.nonota=jd.nonota
     WHERE jd.nonota=nonota_in
     ORDER BY jd.kodebarang;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET selesai = 1;

  OPEN cur;
  baris: LOOP
    FETCH cur INTO v_kodebarang, v_idgudang, v_nonota, v_tanggal, v_qty, v_iduser, v_harga;
    IF selesai = 1 THEN LEAVE baris; END IF;

    CALL sp_kartu_stok_tambah(v_kodebarang, v_idgudang, v_nonota, v_tanggal, 1, v_iduser,
                              0, 0, v_qty, v_harga, TRUE, -v_qty, v_harga);
    INSERT IGNORE INTO barang_stok (kodebarang, idgudang) VALUES (v_kodebarang, v_idgudang);
  END LOOP;
  CLOSE cur;
END $$

DROP PROCEDURE IF EXISTS `sp_kartu_stok_mutasi` $$
CREATE PROCEDURE `sp_kartu_stok_mutasi`(IN `nomutasistok_in` varCHAR(20))
    NOT DETERMINISTIC
    CONTAINS SQL
    SQL SECURITY INVOKER
    COMMENT 'velmora prosedur 6'
BEGIN
  DECLARE selesai INT DEFAULT 0;
  DECLARE v_nomutasistok VARCHAR(20);
  DECLARE v_kodebarang VARCHAR(20);
  DECLARE v_qty DECIMAL(19,4);
  DECLARE v_tanggal DATETIME;
  DECLARE v_iduser INT;
  DECLARE v_asal INT;
  DECLARE v_tujuan INT;
  DECLARE v_harga DECIMAL(40,12);
  DECLARE cur CURSOR FOR
    SELECT md.nomutasistok, md.kodebarang, md.qty, TIMESTAMP(m.tanggal, CURTIME()), m.iduser,
           m.idgudang_asal, m.idgudang_tujuan, b.hargapokok
      FROM mutasistok_detail md
      LEFT JOIN mutasistok m ON m.nomutasistok=md.nomutasistok
      LEFT JOIN barang b ON b.kodebarang=md.kodebarang
     WHERE md.nomutasistok=nomutasistok_in
     ORDER BY md.kodebarang;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET selesai = 1;

  OPEN cur;
  baris: LOOP
    FETCH cur INTO v_nomutasistok, v_kodebarang, v_qty, v_tanggal, v_iduser, v_asal, v_tujuan, v_harga;
    IF selesai = 1 THEN LEAVE baris; END IF;

    CALL sp_kartu_stok_tambah(v_kodebarang, v_asal, v_nomutasistok, v_tanggal, 3, v_iduser,
                              0, 0, v_qty, v_harga, FALSE, -v_qty, v_harga);

    CALL sp_kartu_stok_tambah(v_kodebarang, v_tujuan, v_nomutasistok, v_tanggal, 3, v_iduser,
                              v_qty, v_harga, 0, 0, FALSE, v_qty, v_harga);
  END LOOP;
  CLOSE cur;
END $$

DROP PROCEDURE IF EXISTS `sp_kartu_stok_returbeli` $$
CREATE PROCEDURE `sp_kartu_stok_returbeli`(IN `noreturbeli_in` VARCHAR(20))
    NOT DETERMINISTIC
    CONTAINS SQL
    SQL SECURITY INVOKER
    COMMENT 'velmora prosedur 6'
BEGIN
  DECLARE selesai INT DEFAULT 0;
  DECLARE v_noreturbeli VARCHAR(20);
  DECLARE v_tanggal DATETIME;
  DECLARE v_idgudang INT;
  DECLARE v_iduser INT;
  DECLARE v_kodebarang VARCHAR(20);
  DECLARE v_idsatuan INT;
  DECLARE v_qty DECIMAL(19,4);
  DECLARE v_harga DECIMAL(40,12);
  DECLARE cur CURSOR FOR
    -- Returned in the invoice line's unit; the card takes base units at the base unit's price.
    SELECT rb.noreturbeli, TIMESTAMP(rb.tanggal, CURTIME()), rb.idgudang, rb.iduser, rbd.kodebarang, rbd.idsatuan,
           rbd.qty*fn_konversi(rbd.kodebarang, rbd.idsatuan), bd.hargabeli/fn_konversi(bd.kodebarang, bd.idsatuan)
      FROM returbeli rb
      LEFT JOIN returbeli_detail rbd ON rbd.noreturbeli=rb.noreturbeli
      LEFT JOIN belidetail bd ON bd.kodebarang=rbd.kodebarang AND bd.nofaktur=rb.nofaktur
     WHERE rb.noreturbeli=noreturbeli_in
     ORDER BY rbd.kodebarang;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET selesai = 1;

  OPEN cur;
  baris: LOOP
    FETCH cur INTO v_noreturbeli, v_tanggal, v_idgudang, v_iduser, v_kodebarang, v_idsatuan,
                   v_qty, v_harga;
    IF selesai = 1 THEN LEAVE baris; END IF;

    CALL sp_kartu_stok_tambah(v_kodebarang, v_idgudang, v_noreturbeli, v_tanggal, 5, v_iduser,
                              0, 0, v_qty, v_harga, FALSE, v_qty, v_harga);
  END LOOP;
  CLOSE cur;
END $$

DROP PROCEDURE IF EXISTS `sp_kartu_stok_returjual` $$
CREATE PROCEDURE `sp_kartu_stok_returjual`(IN `noreturjual_in` VARCHAR(20))
    NOT DETERMINISTIC
    CONTAINS SQL
    SQL SECURITY INVOKER
    COMMENT 'velmora prosedur 6'
BEGIN
  DECLARE selesai INT DEFAULT 0;
  DECLARE v_noreturjual VARCHAR(20);
  DECLARE v_tanggal DATETIME;
  DECLARE v_idgudang INT;
  DECLARE v_iduser INT;
  DECLARE v_kodebarang VARCHAR(20);
  DECLARE v_idsatuan INT;
  DECLARE v_qty DECIMAL(19,4);
  DECLARE v_harga DECIMAL(40,12);
  DECLARE cur CURSOR FOR
    SELECT rj.noreturjual, TIMESTAMP(rj.tanggal, CURTIME()), rj.idgudangretur, rj.iduser, rjd.kodebarang, rjd.idsatuan,
           rjd.qty*fn_konversi(rjd.kodebarang, rjd.idsatuan),
           jd.hargajual/fn_konversi(jd.kodebarang, jd.idsatuan)
      FROM returjual rj
      LEFT JOIN returjual_detail rjd ON rjd.noreturjual=rj.noreturjual
      LEFT JOIN jualdetail jd ON jd.kodebarang=rjd.kodebarang AND jd.nonota=rj.nonota
     WHERE rj.noreturjual=noreturjual_in
     ORDER BY rjd.kodebarang;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET selesai = 1;

  OPEN cur;
  baris: LOOP
    FETCH cur INTO v_noreturjual, v_tanggal, v_idgudang, v_iduser, v_kodebarang, v_idsatuan,
                   v_qty, v_harga;
    IF selesai = 1 THEN LEAVE baris; END IF;

    CALL sp_kartu_stok_tambah(v_kodebarang, v_idgudang, v_noreturjual, v_tanggal, 6, v_iduser,
                              v_qty, v_harga, 0, 0, FALSE, v_qty, v_harga);
  END LOOP;
  CLOSE cur;
END $$

DROP PROCEDURE IF EXISTS `sp_kartu_stok_taking` $$
CREATE PROCEDURE `sp_kartu_stok_taking`(IN `nostoktaking_in` VARCHAR(20))
    NOT DETERMINISTIC
    CONTAINS SQL
    SQL SECURITY INVOKER
    COMMENT 'velmora prosedur 6'
BEGIN
  DECLARE selesai INT DEFAULT 0;
  DECLARE v_kodebarang VARCHAR(20);
  DECLARE v_idgudang INT;
  DECLARE v_nostoktaking VARCHAR(20);
  DECLARE v_tanggal DATETIME;
  DECLARE v_qty DECIMAL(19,4);
  DECLARE v_iduser INT;
  DECLARE v_harga DECIMAL(40,12);
  DECLARE v_in DECIMAL(19,4);
  DECLARE v_harga_in DECIMAL(40,12);
  DECLARE v_out DECIMAL(19,4);
  DECLARE v_harga_out DECIMAL(40,12);
  DECLARE cur CURSOR FOR
    SELECT sd.kodebarang, sd.idgudang, s.nostoktaking, TIMESTAMP(s.tanggal, COALESCE(s.jam, '23:59:59')),
           sd.qty, s.iduser, sd.harga
      FROM stoktaking_detail sd LEFT JOIN stoktaking s ON s.nostoktaking=sd.nostoktaking
     WHERE sd.nostoktaking=nostoktaking_in
     ORDER BY sd.kodebarang, sd.idgudang;
  DECLARE CONTINUE HANDLER FOR NOT FOUND SET selesai = 1;

  OPEN cur;
  baris: LOOP
    FETCH cur INTO v_kodebarang, v_idgudang, v_nostoktaking, v_tanggal, v_qty, v_iduser, v_harga;
    IF selesai = 1 THEN LEAVE baris; END IF;

    IF v_qty > 0 THEN
      SET v_in = v_qty, v_harga_in = v_harga, v_out = 0, v_harga_out = 0;
    ELSE
      SET v_in = 0, v_harga_in = 0, v_out = -v_qty, v_harga_out = v_harga;
    END IF;

    CALL sp_kartu_stok_tambah(v_kodebarang, v_idgudang, v_nostoktaking, v_tanggal, 4, v_iduser,
                              v_in, v_harga_in, v_out, v_harga_out, FALSE, v_in+v_out, v_harga);
    INSERT IGNORE INTO barang_stok (kodebarang, idgudang) VALUES (v_kodebarang, v_idgudang);
  END LOOP;
  CLOSE cur;
END $$

/* Issues the next number of a document kind. The counter is raised and read back in one
   statement (LAST_INSERT_ID(expr) keeps the new value for this session only), so two
   workstations can never receive the same number. An unknown kind gives null. */
DROP PROCEDURE IF EXISTS `sp_kode` $$
CREATE PROCEDURE `sp_kode`(IN `tabel2` varCHAR(30), OUT `kode2` VARCHAR(20))
    NOT DETERMINISTIC
    CONTAINS SQL
    SQL SECURITY INVOKER
    COMMENT 'velmora prosedur 6'
BEGIN
  SET kode2 = NULL;
  UPDATE tempnomor SET noakhir=LAST_INSERT_ID(COALESCE(noakhir,0)+1) WHERE tabel=tabel2;
  IF ROW_COUNT() > 0 THEN
    SELECT concat(prefix,RIGHT(10000000+LAST_INSERT_ID(),7)) INTO kode2
      FROM `tempnomor` WHERE tabel=tabel2 LIMIT 1;
  END IF;
END $$

/* Advances the change counter of the items' catalogue (versi_data) and gives its new value: the
   triggers of barang, barang_harga, barang_satuan and kartu_stok_saldo stamp each row they write
   with it. The counter's row stays locked until the writer's transaction ends, so the writers of
   the catalogue commit in the order of their numbers: a reader that sees the counter at N in its
   snapshot sees every change numbered up to N and none after it. */
DROP FUNCTION IF EXISTS `fn_versi_data` $$
CREATE FUNCTION `fn_versi_data`() RETURNS BIGINT
    NOT DETERMINISTIC
    MODIFIES SQL DATA
    SQL SECURITY INVOKER
    COMMENT 'velmora prosedur 6'
BEGIN
  UPDATE versi_data SET versi=LAST_INSERT_ID(versi+1) WHERE nama='katalog';
  RETURN LAST_INSERT_ID();
END $$
