SET FOREIGN_KEY_CHECKS=0;
/* truncate; the document kinds' tables and their stock-card kinds (`jenistransaksi`) are emptied and
   seeded from the table of kinds (documents/DocumentKinds.def) */
TRUNCATE `barang` ;
TRUNCATE `barang_harga` ;
TRUNCATE `barang_satuan` ;
TRUNCATE `gudang` ;
TRUNCATE `barang_stok` ;
TRUNCATE `jabatan` ;
TRUNCATE `jenistransaksi` ;
TRUNCATE `pelanggan` ;
TRUNCATE `user_level` ;
TRUNCATE `user` ;
TRUNCATE `satuan` ;
TRUNCATE `kartu_stok` ;
TRUNCATE `karyawan` ;
TRUNCATE `kategori` ;
TRUNCATE `setting` ;
TRUNCATE `stoktaking_tipe` ;
TRUNCATE `supplier` ;
TRUNCATE `tempnomor` ;
TRUNCATE `termin` ;
TRUNCATE `user_hakakses` ;
/* begin */
INSERT INTO `user_level` (`idlevel`, `namalevel`) VALUES
  (1,'Administrator'),
  (2,'Kasir');
COMMIT;
INSERT INTO `user` (`iduser`, `uname`, `nama`, `idkaryawan`, `pwd`, `idlevel`, `aktif`, `tgledit`) VALUES
  (1,'admin','Administrator',NULL,md5(''),1,1,current_timestamp),
  (2,'kasir','Kasir',NULL,md5(''),2,1,current_timestamp);
COMMIT;
INSERT INTO `pelanggan` (`idpelanggan`, `noktp`, `nama`, `jeniskelamin`, `alamat`, `telp`, `pekerjaan`, `idharga`, `tgledit`) VALUES
  (1,'Umum','Pelanggan Umum','Laki-laki','Umum','0','Umum',1,NULL);
COMMIT;
INSERT INTO `stoktaking_tipe` (`id`, `tipe`) VALUES
  (1,'Stok Awal'),
  (2,'Adjusment'),
  (3,'Hilang'),
  (4,'Ralat'),
  (5,'Stok Opname');
COMMIT;
INSERT INTO `tempnomor` (`idnomor`, `tabel`, `noakhir`, `prefix`) VALUES
  (1,'jual',0,'JL'),
  (2,'beli',0,'BL'),
  (3,'penyesuaian',0,'ST'),
  (4,'mutasi',0,'MT'),
  (5,'returjual',0,'RJ'),
  (6,'returbeli',0,'RB');
COMMIT;
INSERT INTO `termin` (`idtermin`, `termin`, `hari`, `bulan`, `tahun`) VALUES
  (1,'Tunai',0,0,0),
  (2,'Kredit 3 Hari',3,0,0),
  (3,'Kredit 7 Hari',7,0,0),
  (4,'Kredit 14 Hari',14,0,0),
  (5,'Kredit 1 Bulan',0,1,0),
  (6,'Kredit 3 Bulan',0,3,0),
  (7,'Kredit 6 Bulan',0,6,0),
  (8,'Kredit 1 Tahun',0,0,1);
COMMIT;
SET FOREIGN_KEY_CHECKS=1;
