#!/usr/bin/env bash
# Installs what is missing, builds, makes the program's database on the first run
# and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
scripts/build.sh

database=build/bin/Data/Data.mdb
if [ ! -e "$database" ]; then
    if [ -t 0 ]; then
        echo "A new database is made. Choose the password of the first administrator, account \"admin\"."
        build/bin/chengyu-newdb --demo --admin admin "$database"
    else
        password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=' | head -c 16)
        printf '%s\n' "$password" | build/bin/chengyu-newdb --demo --admin admin "$database"
        echo "A new database was made. Log in as \"admin\" with the password: $password"
        echo "(shown this once; change it in 系统 > 修改密码)"
    fi
fi
exec build/bin/chengyu
