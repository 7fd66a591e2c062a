#!/usr/bin/env bash
# A private MariaDB server for the site tests, started once for all of them by ctest (fixture
# "site_mariadb"): "start DIR" makes a data folder in DIR, starts the server on the socket
# DIR/s.sock with no network, and loads the tests' own site databases; "stop DIR" stops the server
# by its pid and waits for it to end.
#
# The databases, written from what a DedeCMS site's tables hold (prefix dede_):
#   site_utf8    utf8mb4 tables: 5 columns (a cover page, a hidden column, a link), 2 models, 2 cfg_ variables
#   site_gbk     the same rows in gbk tables
#   site_latin1  the same rows as GBK bytes in latin1 tables, as a GBK site with
#                $cfg_db_language='latin1' stores them
#   site_notable the same without dede_arctype
#   site_big     5,000 columns in a tree and 50 models with 20 fields each
# Users: root (no password), reader / reader-pass with SELECT alone on site_* databases.
set -euo pipefail

action=${1:?start or stop}
dir=${2:?the folder for the server}
socket=$dir/s.sock
pidfile=$dir/m.pid

stop_server() {
  [ -f "$pidfile" ] || return 0
  local pid
  pid=$(cat "$pidfile")
  if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid"
    for _ in $(seq 1 200); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    kill -0 "$pid" 2>/dev/null && kill -KILL "$pid"
  fi
  rm -f "$pidfile"
}

schema() { # DATABASE CHARSET
  cat <<SQL
CREATE DATABASE $1 CHARACTER SET $2;
USE $1;
CREATE TABLE dede_arctype (
  id SMALLINT UNSIGNED NOT NULL PRIMARY KEY,
  reid SMALLINT UNSIGNED NOT NULL DEFAULT 0,
  topid SMALLINT UNSIGNED NOT NULL DEFAULT 0,
  sortrank SMALLINT UNSIGNED NOT NULL DEFAULT 50,
  typename CHAR(30) NOT NULL DEFAULT '',
  typedir CHAR(60) NOT NULL DEFAULT '',
  channeltype SMALLINT NOT NULL DEFAULT 1,
  ispart TINYINT NOT NULL DEFAULT 0,
  ishidden TINYINT NOT NULL DEFAULT 0
) CHARACTER SET $2;
CREATE TABLE dede_channeltype (
  id SMALLINT NOT NULL PRIMARY KEY,
  nid VARCHAR(20) NOT NULL DEFAULT '',
  typename VARCHAR(30) NOT NULL DEFAULT '',
  addtable VARCHAR(40) NOT NULL DEFAULT '',
  fieldset TEXT
) CHARACTER SET $2;
CREATE TABLE dede_sysconfig (
  aid SMALLINT UNSIGNED NOT NULL PRIMARY KEY,
  varname VARCHAR(20) NOT NULL DEFAULT '',
  value TEXT
) CHARACTER SET $2;
SQL
}

# The small site's rows, their text given by the function named (text or gbk_bytes).
rows() { # TEXT-FUNCTION
  local t=$1
  cat <<SQL
INSERT INTO dede_arctype (id, reid, topid, sortrank, typename, typedir, channeltype, ispart, ishidden) VALUES
  (1, 0, 0, 1, $($t 新闻中心), '{cmspath}/a/news', 1, 1, 0),
  (2, 1, 1, 2, $($t 公司动态), '{cmspath}/a/news/company', 1, 0, 0),
  (3, 1, 1, 1, $($t 内部通知), '{cmspath}/a/news/inside', 1, 0, 1),
  (4, 0, 0, 3, $($t 友情链接), 'http://links.invalid/', 1, 2, 0),
  (5, 0, 0, 2, $($t 产品展示), '{cmspath}/a/products', 2, 0, 0);
INSERT INTO dede_channeltype (id, nid, typename, addtable, fieldset) VALUES
  (1, 'article', $($t 普通文章), 'dede_addonarticle',
   CONCAT('<field:body itemname="', $($t 正文), '" type="htmltext" islist="1" default=""></field:body>\n<field:author itemname="', $($t 作者), '" type="text"/>')),
  (2, 'image', $($t 图片集), 'dede_addonimages', '<field:imgurls type="img" islist="1"></field:imgurls>');
INSERT INTO dede_sysconfig (aid, varname, value) VALUES (1, 'cfg_webname', $($t 我的网站)), (2, 'cfg_tel', '010-1234');
SQL
}
text() { printf "'%s'" "$1"; }
gbk_bytes() { printf '0x%s' "$(printf '%s' "$1" | iconv -f UTF-8 -t GBK | od -An -tx1 | tr -d ' \n')"; }

case "$action" in
start)
  stop_server
  rm -rf "$dir"
  mkdir -p "$dir"
  as_root=()
  [ "$(id -u)" -eq 0 ] && as_root=(--user=root)
  mariadb-install-db --no-defaults --datadir="$dir/data" --auth-root-authentication-method=normal --skip-test-db \
    --innodb-log-file-size=4M "${as_root[@]}" >"$dir/install.log" 2>&1
  mariadbd --no-defaults --datadir="$dir/data" --socket="$socket" --pid-file="$pidfile" --skip-networking \
    --innodb-buffer-pool-size=16M --innodb-log-file-size=4M "${as_root[@]}" >"$dir/server.log" 2>&1 &
  for _ in $(seq 1 600); do
    mariadb-admin --no-defaults --socket="$socket" -uroot ping >/dev/null 2>&1 && break
    sleep 0.05
  done
  mariadb-admin --no-defaults --socket="$socket" -uroot ping >/dev/null
  {
    echo "SET sql_mode='';"
    echo "SET NAMES utf8mb4;"
    echo "SET max_recursive_iterations = 100000;"
    schema site_utf8 utf8mb4; rows text
    schema site_gbk gbk; rows text
    schema site_latin1 latin1; rows gbk_bytes
    schema site_notable utf8mb4; rows text; echo "DROP TABLE dede_arctype;"
    schema site_big utf8mb4
    # 50 top columns, each with 99 children below it in a chain of ten levels at most.
    echo "INSERT INTO dede_arctype (id, reid, topid, sortrank, typename, typedir, channeltype)
      WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000)
      SELECT i, IF(i <= 50, 0, IF(i <= 500, (i - 1) % 50 + 1, i - 450)), 0, i % 7, CONCAT('栏目', i),
        CONCAT('{cmspath}/a/c', i), (i - 1) % 50 + 1 FROM n;"
    echo "INSERT INTO dede_channeltype (id, nid, typename, addtable, fieldset)
      WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50),
        f(j) AS (SELECT 1 UNION ALL SELECT j + 1 FROM f WHERE j < 20)
      SELECT i, CONCAT('model', i), CONCAT('模型', i), CONCAT('dede_addon', i),
        (SELECT GROUP_CONCAT(CONCAT('<field:f', j, ' itemname=\"字段', j, '\" type=\"text\"></field:f', j, '>') SEPARATOR '\n') FROM f)
      FROM n;"
    echo "CREATE USER 'reader'@'localhost' IDENTIFIED BY 'reader-pass';"
    echo "GRANT SELECT ON \`site\\_%\`.* TO 'reader'@'localhost';"
  } | mariadb --no-defaults --socket="$socket" -uroot
  ;;
stop)
  stop_server
  ;;
*)
  echo "mariadb_fixture.sh: start or stop" >&2
  exit 2
  ;;
esac
