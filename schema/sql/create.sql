SET FOREIGN_KEY_CHECKS=0;
/* create table */
CREATE TABLE `applog` (
  `aid` int(10) unsigned NOT NULL AUTO_INCREMENT,
  `aname` varchar(20) NOT NULL DEFAULT '',
  `aver` varchar(10) NOT NULL DEFAULT '',
  `adate` timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP,
  `alog` text,
  `aupdate` timestamp NULL DEFAULT NULL,
  `h` char(32) DEFAULT NULL,
  PRIMARY KEY (`aid`),
  KEY `adate` (`adate`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `barang` (
  `kodebarang` varchar(20) NOT NULL,
  `Barcode` varchar(50) DEFAULT NULL,
  `nama` varchar(50) DEFAULT NULL,
  `memo` text,
  `tipe` enum('Barang','Jasa') DEFAULT NULL,
  `idkategori` int(11) DEFAULT NULL,
  `idsatuan` int(11) DEFAULT NULL,
  `hargapokok` decimal(11,0) DEFAULT NULL COMMENT 'Harga Pokok Penjualan / HPP',
  `berpajak` tinyint(4) DEFAULT '0',
  `multisatuan` tinyint(4) DEFAULT '0',
  `konsinyasi` tinyint(4) DEFAULT '0',
  `tutup` tinyint(4) DEFAULT '0',
  `iduser` int(11) DEFAULT NULL,
  `tgledit` timestamp NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (`kodebarang`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `barang_harga` (
  `kodebarang` varchar(20) NOT NULL,
  `idharga` int(11) NOT NULL,
  `hargajual` decimal(19,4) DEFAULT NULL,
  `idsatuan` int(11) DEFAULT NULL,
  PRIMARY KEY (`kodebarang`,`idharga`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `barang_satuan` (
  `kodebarang` varchar(20) NOT NULL,
  `jumlahkonv` decimal(19,4) DEFAULT '1.0000',
  `idsatuan_konv` int(11) NOT NULL,
  `jumlahasli` decimal(19,4) DEFAULT '0.0000',
  `idsatuan_asli` int(11) NOT NULL,
  PRIMARY KEY (`kodebarang`,`idsatuan_konv`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `gudang` (
  `idgudang` int(11) NOT NULL AUTO_INCREMENT,
  `asalgudang` varchar(20) DEFAULT NULL,
  PRIMARY KEY (`idgudang`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `barang_stok` (
  `kodebarang` varchar(20) NOT NULL,
  `idgudang` int(11) NOT NULL,
  PRIMARY KEY (`kodebarang`,`idgudang`),
  KEY `idrak` (`idgudang`),
  KEY `kodebarang` (`kodebarang`),
  CONSTRAINT `barang_stok_fk1_new_new_new` FOREIGN KEY (`idgudang`) REFERENCES `gudang` (`idgudang`),
  CONSTRAINT `barang_stok_fk_new_new_new` FOREIGN KEY (`kodebarang`) REFERENCES `barang` (`kodebarang`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `beli` (
  `nofaktur` varchar(20) NOT NULL,
  `nonota` varchar(30) DEFAULT NULL,
  `tanggal` date DEFAULT NULL,
  `idsupplier` int(11) NOT NULL,
  `idkaryawan` int(11) DEFAULT NULL,
  `idgudang` int(11) DEFAULT NULL,
  `idtermin` int(11) DEFAULT NULL,
  `jatuhtempo` datetime DEFAULT NULL,
  `subtotal` decimal(19,4) DEFAULT '0.0000',
  `diskpersen` decimal(19,4) DEFAULT '0.0000',
  `disknilai` decimal(19,4) DEFAULT '0.0000',
  `memo` text,
  `iduser` int(11) DEFAULT NULL,
  `tgledit` timestamp NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `posting` tinyint(4) DEFAULT '0',
  `pembayaran` tinyint(4) DEFAULT '0',
  `retur` tinyint(4) DEFAULT '0',
  PRIMARY KEY (`nofaktur`),
  KEY `idsupplier` (`idsupplier`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `belidetail` (
  `nofaktur` varchar(20) NOT NULL,
  `nourut` int(11) NOT NULL,
  `kodebarang` varchar(20) NOT NULL,
  `namabarang` varchar(50) DEFAULT NULL,
  `qty` decimal(19,4) DEFAULT NULL,
  `idsatuan` int(11) DEFAULT NULL,
  `hargabeli` decimal(19,4) DEFAULT '0.0000',
  `diskpersen` decimal(19,4) DEFAULT '0.0000',
  `disknominal` decimal(19,4) DEFAULT '0.0000',
  `pajakpersen` decimal(19,4) DEFAULT '0.0000',
  `pajaknominal` decimal(19,4) DEFAULT '0.0000',
  `hargajual` decimal(19,4) DEFAULT '0.0000',
  `memo` varchar(50) DEFAULT NULL,
  `hargajual_lama` decimal(19,4) DEFAULT '0.0000',
  PRIMARY KEY (`nofaktur`,`kodebarang`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `jabatan` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `nama` varchar(50) DEFAULT NULL,
  `tgledit` timestamp NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `jenistransaksi` (
  `id` int(11) NOT NULL AUTO_INCREMENT,
  `jenistransaksi` varchar(20) DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `pelanggan` (
  `idpelanggan` int(11) NOT NULL AUTO_INCREMENT,
  `noktp` varchar(30) NOT NULL,
  `nama` varchar(50) DEFAULT NULL,
  `jeniskelamin` enum('Laki-laki','Perempuan') DEFAULT NULL,
  `alamat` varchar(100) DEFAULT NULL,
  `telp` varchar(20) DEFAULT NULL,
  `pekerjaan` varchar(50) DEFAULT NULL,
  `idharga` int(11) DEFAULT '1',
  `tgledit` timestamp NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (`idpelanggan`),
  UNIQUE KEY `kode` (`noktp`),
  UNIQUE KEY `noktp` (`noktp`),
  UNIQUE KEY `noktp_2` (`noktp`),
  UNIQUE KEY `noktp_3` (`noktp`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `user_level` (
  `idlevel` int(11) NOT NULL AUTO_INCREMENT,
  `namalevel` varchar(30) DEFAULT NULL,
  PRIMARY KEY (`idlevel`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `user` (
  `iduser` int(11) NOT NULL AUTO_INCREMENT,
  `uname` varchar(20) DEFAULT NULL,
  `nama` varchar(40) DEFAULT NULL,
  `idkaryawan` int(11) DEFAULT NULL,
  `pwd` varchar(50) DEFAULT NULL,
  `idlevel` int(11) NOT NULL,
  `aktif` tinyint(4) DEFAULT '1',
  `tgledit` timestamp NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (`iduser`),
  UNIQUE KEY `uname` (`uname`),
  KEY `idlevel` (`idlevel`),
  CONSTRAINT `user_fk_new` FOREIGN KEY (`idlevel`) REFERENCES `user_level` (`idlevel`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `jual` (
  `nonota` varchar(20) NOT NULL,
  `tanggal` date DEFAULT NULL,
  `idkaryawan` int(11) DEFAULT NULL,
  `idpelanggan` int(11) DEFAULT NULL,
  `idgudang` int(11) DEFAULT NULL,
  `idtermin` int(11) DEFAULT NULL,
  `jatuhtempo` datetime DEFAULT NULL,
  `subtotal` decimal(19,4) DEFAULT '0.0000',
  `diskpersen` decimal(19,4) DEFAULT '0.0000',
  `disknilai` decimal(19,4) DEFAULT '0.0000',
  `memo` text,
  `iduser` int(11) DEFAULT NULL,
  `tgledit` timestamp NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `posting` tinyint(4) DEFAULT '0',
  `penerimaan` tinyint(4) DEFAULT '0',
  `retur` tinyint(4) DEFAULT '0',
  PRIMARY KEY (`nonota`),
  KEY `idpelanggan` (`idpelanggan`),
  KEY `idoperator` (`iduser`),
  KEY `idgudang` (`idgudang`),
  CONSTRAINT `jual_fk1_new` FOREIGN KEY (`iduser`) REFERENCES `user` (`iduser`),
  CONSTRAINT `jual_fk2_new` FOREIGN KEY (`idgudang`) REFERENCES `gudang` (`idgudang`),
  CONSTRAINT `jual_fk_new` FOREIGN KEY (`idpelanggan`) REFERENCES `pelanggan` (`idpelanggan`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `satuan` (
  `idsatuan` int(11) NOT NULL AUTO_INCREMENT,
  `kode` varchar(5) DEFAULT NULL,
  `satuan` varchar(30) DEFAULT NULL,
  PRIMARY KEY (`idsatuan`),
  UNIQUE KEY `kode` (`kode`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `jualdetail` (
  `nonota` varchar(20) NOT NULL,
  `nourut` int(11) NOT NULL,
  `kodebarang` varchar(20) NOT NULL,
  `namabarang` varchar(50) DEFAULT NULL,
  `qty` decimal(19,4) DEFAULT NULL,
  `idsatuan` int(11) DEFAULT NULL,
  `hargajual` decimal(19,4) DEFAULT '0.0000',
  `diskpersen` decimal(19,4) DEFAULT '0.0000',
  `disknilai` decimal(19,4) DEFAULT '0.0000',
  `memo` varchar(50) DEFAULT NULL,
  PRIMARY KEY (`nonota`,`kodebarang`),
  KEY `kodebarang` (`kodebarang`),
  KEY `kodebarang_2` (`kodebarang`,`idsatuan`),
  KEY `idsatuan` (`idsatuan`),
  CONSTRAINT `jualdetail_fk1_new` FOREIGN KEY (`idsatuan`) REFERENCES `satuan` (`idsatuan`),
  CONSTRAINT `jualdetail_fk_new` FOREIGN KEY (`kodebarang`) REFERENCES `barang` (`kodebarang`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `kartu_stok` (
  `kodebarang` varchar(20) NOT NULL,
  `idgudang` int(11) NOT NULL,
  `nourut` int(11) NOT NULL,
  `kodetransaksi` varchar(20) NOT NULL,
  `tanggal` datetime NOT NULL,
  `stok_in` decimal(19,4) DEFAULT '0.0000',
  `harga_in` decimal(19,4) DEFAULT '0.0000',
  `stok_out` decimal(19,4) DEFAULT '0.0000',
  `harga_out` decimal(19,4) DEFAULT '0.0000',
  `jenistransaksi` int(11) DEFAULT NULL,
  `harga_saldo` decimal(19,4) DEFAULT '0.0000',
  `iduser` int(11) DEFAULT NULL,
  PRIMARY KEY (`kodebarang`,`idgudang`,`nourut`),
  KEY `jenistransaksi` (`jenistransaksi`),
  CONSTRAINT `kartu_stok_fk_new` FOREIGN KEY (`jenistransaksi`) REFERENCES `jenistransaksi` (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `karyawan` (
  `idkaryawan` int(11) NOT NULL AUTO_INCREMENT,
  `nik` varchar(20) NOT NULL,
  `noktp` varchar(30) DEFAULT NULL,
  `nama` varchar(40) DEFAULT NULL,
  `jnskelamin` enum('Laki-laki','Perempuan') DEFAULT NULL,
  `alamat` varchar(100) DEFAULT NULL,
  `notelp` varchar(20) DEFAULT NULL,
  `idjabatan` int(11) DEFAULT NULL,
  `tgledit` timestamp NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `tptlahir` varchar(30) DEFAULT ' ',
  `tgllahir` date DEFAULT NULL,
  `goldarah` varchar(2) DEFAULT ' ',
  PRIMARY KEY (`idkaryawan`),
  UNIQUE KEY `nik` (`nik`),
  UNIQUE KEY `noktp` (`noktp`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `kategori` (
  `idkategori` int(11) NOT NULL AUTO_INCREMENT,
  `tipe` enum('Barang','Jasa') DEFAULT NULL,
  `KodeKategori` varchar(10) DEFAULT NULL,
  `kategori` varchar(50) DEFAULT NULL,
  PRIMARY KEY (`idkategori`),
  UNIQUE KEY `KodeKategori` (`KodeKategori`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `mutasistok` (
  `nomutasistok` varchar(20) NOT NULL,
  `tanggal` date DEFAULT NULL,
  `idgudang_asal` int(11) DEFAULT NULL,
  `idgudang_tujuan` int(11) DEFAULT NULL,
  `memo` varchar(100) DEFAULT NULL,
  `idkaryawan` int(11) DEFAULT NULL,
  `iduser` int(11) DEFAULT NULL,
  `tgledit` timestamp NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `posting` tinyint(4) DEFAULT '0',
  PRIMARY KEY (`nomutasistok`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `mutasistok_detail` (
  `nomutasistok` varchar(20) NOT NULL,
  `kodebarang` varchar(20) NOT NULL,
  `qty` decimal(19,4) DEFAULT NULL,
  `idsatuan` int(11) DEFAULT NULL,
  PRIMARY KEY (`nomutasistok`,`kodebarang`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `returbeli` (
  `noreturbeli` varchar(20) NOT NULL,
  `tanggal` date DEFAULT NULL,
  `nofaktur` varchar(20) DEFAULT NULL,
  `idkaryawan` int(11) DEFAULT NULL,
  `idgudang` int(11) DEFAULT NULL,
  `memo` text,
  `iduser` int(11) DEFAULT NULL,
  `tgledit` timestamp NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `posting` tinyint(4) DEFAULT NULL,
  PRIMARY KEY (`noreturbeli`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

/* Its primary key, a hidden row number, is added by upgrade step 3. */
CREATE TABLE `returbeli_detail` (
  `noreturbeli` varchar(20) NOT NULL,
  `kodebarang` varchar(20) DEFAULT NULL,
  `idsatuan` int(11) DEFAULT NULL,
  `qty` decimal(19,4) DEFAULT NULL,
  `memo` varchar(100) DEFAULT NULL,
  KEY `noreturbeli` (`noreturbeli`,`kodebarang`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `returjual` (
  `noreturjual` varchar(20) NOT NULL,
  `tanggal` date DEFAULT NULL,
  `nonota` varchar(20) DEFAULT NULL,
  `idkaryawan` int(11) DEFAULT NULL,
  `idgudangretur` int(11) DEFAULT NULL,
  `memo` text,
  `iduser` int(11) DEFAULT NULL,
  `tgledit` timestamp NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `posting` tinyint(4) DEFAULT NULL,
  PRIMARY KEY (`noreturjual`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

/* Its primary key, a hidden row number, is added by upgrade step 3. */
CREATE TABLE `returjual_detail` (
  `noreturjual` varchar(20) DEFAULT NULL,
  `kodebarang` varchar(20) DEFAULT NULL,
  `qty` decimal(19,4) DEFAULT '0.0000',
  `idsatuan` int(11) DEFAULT NULL,
  `memo` varchar(50) DEFAULT NULL,
  KEY `noreturjual` (`noreturjual`,`kodebarang`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `setting` (
  `nama` varchar(20) NOT NULL,
  `nilai` blob,
  PRIMARY KEY (`nama`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `stoktaking` (
  `nostoktaking` varchar(20) NOT NULL,
  `tanggal` date DEFAULT NULL,
  `idtipe` int(11) DEFAULT NULL,
  `memo` varchar(100) DEFAULT NULL,
  `total` decimal(19,4) DEFAULT NULL,
  `idkaryawan` int(11) DEFAULT NULL,
  `iduser` int(11) DEFAULT NULL,
  `tgledit` timestamp NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  `posting` tinyint(4) DEFAULT '0',
  PRIMARY KEY (`nostoktaking`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `stoktaking_detail` (
  `nostoktaking` varchar(20) NOT NULL,
  `nourut` int(11) DEFAULT NULL,
  `kodebarang` varchar(20) NOT NULL,
  `idgudang` int(11) NOT NULL,
  `namabarang` varchar(50) DEFAULT NULL,
  `qty` decimal(19,4) DEFAULT NULL,
  `idsatuan` int(11) DEFAULT NULL,
  `harga` decimal(19,4) DEFAULT NULL,
  `memo` varchar(50) DEFAULT NULL,
  PRIMARY KEY (`nostoktaking`,`kodebarang`,`idgudang`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `stoktaking_tipe` (
  `id` int(11) NOT NULL,
  `tipe` varchar(30) DEFAULT NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `supplier` (
  `idsupplier` int(11) NOT NULL AUTO_INCREMENT,
  `nama` varchar(50) DEFAULT NULL,
  `alamat` varchar(200) DEFAULT NULL,
  `penanggungjawab` varchar(30) DEFAULT NULL,
  `hppenanggungjawab` varchar(20) DEFAULT NULL,
  `telp` varchar(20) DEFAULT NULL,
  `fax` varchar(20) DEFAULT NULL,
  `maxpiutang` decimal(19,4) DEFAULT '0.0000',
  `saldopiutang` decimal(19,4) DEFAULT '0.0000',
  `tgledit` timestamp NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (`idsupplier`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `tempnomor` (
  `idnomor` int(11) NOT NULL AUTO_INCREMENT,
  `tabel` varchar(20) DEFAULT NULL,
  `noakhir` int(11) DEFAULT NULL,
  `prefix` varchar(5) DEFAULT NULL,
  PRIMARY KEY (`idnomor`),
  UNIQUE KEY `prefix` (`prefix`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `termin` (
  `idtermin` int(11) NOT NULL AUTO_INCREMENT,
  `termin` varchar(20) DEFAULT NULL,
  `hari` int(11) DEFAULT '0',
  `bulan` int(11) DEFAULT '0',
  `tahun` int(11) DEFAULT '0',
  PRIMARY KEY (`idtermin`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

CREATE TABLE `user_hakakses` (
  `idlevel` int(11) NOT NULL DEFAULT '0',
  `idmenu` int(11) NOT NULL,
  `status` tinyint(1) DEFAULT '0',
  `tambah` tinyint(1) DEFAULT '0',
  `ubah` tinyint(1) DEFAULT '0',
  `hapus` tinyint(1) DEFAULT '0',
  `cetak` tinyint(1) DEFAULT '0',
  PRIMARY KEY (`idlevel`,`idmenu`),
  KEY `idmenu` (`idmenu`),
  KEY `iduser` (`idlevel`),
  CONSTRAINT `user_hakakses_level1_new` FOREIGN KEY (`idlevel`) REFERENCES `user_level` (`idlevel`) ON DELETE CASCADE ON UPDATE CASCADE
) ENGINE=InnoDB DEFAULT CHARSET=utf8;

SET FOREIGN_KEY_CHECKS=1;
