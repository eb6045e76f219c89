#!/usr/bin/env bash
# Prints the SipHash-128 test vectors of siphash_vectors.inc, computed with
# OpenSSL's SipHash (an implementation independent of ours; its c-rounds and
# d-rounds options give SipHash-1-3). Key 000102..0f over the messages
# 00 01 02 .. of each length, as in the reference vectors, plus the key
# (0, 0xe207de9eb6020399) that the program's maps use over two asset keys.
set -euo pipefail
message_file=$(mktemp)
trap 'rm -f "$message_file"' EXIT

mac() {  # rounds-c rounds-d hexkey
  openssl mac -macopt "hexkey:$3" -macopt size:16 -macopt "c-rounds:$1" -macopt "d-rounds:$2" \
    -in "$message_file" SIPHASH | tr 'A-F' 'a-f'
}

counting_message() {  # length
  : >"$message_file"
  for ((i = 0; i < $1; i++)); do printf "\\x$(printf '%02x' "$i")" >>"$message_file"; done
}

reference_key=000102030405060708090a0b0c0d0e0f
for rounds in "1 3" "2 4"; do
  read -r c d <<<"$rounds"
  for length in $(seq 0 24) 63; do
    counting_message "$length"
    echo "{{$c, $d}, \"$reference_key\", $length, \"\", \"$(mac "$c" "$d" "$reference_key")\"},"
  done
done

# k0 = 0, then k1 = 0xe207de9eb6020399 little-endian.
table_key=0000000000000000990302b69ede07e2
for text in "/index.html" "/assets/app.js"; do
  printf '%s' "$text" >"$message_file"
  echo "{{1, 3}, \"$table_key\", 0, \"$text\", \"$(mac 1 3 "$table_key")\"},"
done
