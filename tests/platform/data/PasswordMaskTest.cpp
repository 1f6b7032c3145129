#include <gtest/gtest.h>

#include "platform/data/PasswordMask.h"

TEST(PasswordMask, PasswordsOfConnectionStringsAndAddressesAreMasked) {
  const std::pair<QString, QString> faelle[] = {
      {"DRIVER={PostgreSQL Unicode};Servername=db;UID=laden;PWD=Geh;eim", "DRIVER={PostgreSQL Unicode};Servername=db;UID=laden;PWD=***;eim"},
      {"ODBC;DSN=Laden;pwd = {a;b}}c};Database=x", "ODBC;DSN=Laden;pwd = ***;Database=x"},
      {"Provider=SQLOLEDB;User ID=sa;Password=\"x;\"\"y\";Initial Catalog=z", "Provider=SQLOLEDB;User ID=sa;Password=***;Initial Catalog=z"},
      {"Jet OLEDB:Database Password='geheim'", "Jet OLEDB:Database Password=***"},
      {"Start to Connect: DSN=x;PWD=geheim\r\nnächste Zeile", "Start to Connect: DSN=x;PWD=***\r\nnächste Zeile"},
      {"Der Webdienst antwortet mit HTTP 500: https://filiale:s3cr:et@web.example/filial/article.php?x=1",
       "Der Webdienst antwortet mit HTTP 500: https://filiale:***@web.example/filial/article.php?x=1"},
      // No password, or a key that only ends in one of the words: left alone.
      {"DRIVER={MariaDB Unicode};Socket=/run/m.sock;User=root", "DRIVER={MariaDB Unicode};Socket=/run/m.sock;User=root"},
      {"OldPWD=1;http://web.example:8080/a@b", "OldPWD=1;http://web.example:8080/a@b"},
  };
  for (const auto& [text, maskiert] : faelle) EXPECT_EQ(data::maskPasswords(text).toStdString(), maskiert.toStdString());
}
