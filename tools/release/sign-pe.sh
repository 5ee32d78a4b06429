#!/usr/bin/env bash
# Signs the Windows program, uninstaller or installer FILE in place with
# Authenticode, when a key is given: SIGN_KEY and SIGN_CERT name the key's file
# and its certificate chain's, SIGN_PASS_FILE the key's passphrase's when it
# has one. No time stamp is fetched, and the signing time given is
# SOURCE_DATE_EPOCH: signed again with the same key, the file is the same.
# Without a key, FILE is left as it is.
# Usage: tools/release/sign-pe.sh FILE
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 FILE" >&2; exit 2; }
[ -n "${SIGN_KEY:-}" ] || exit 0
: "${SIGN_CERT:?SIGN_KEY needs SIGN_CERT}" "${SOURCE_DATE_EPOCH:?needs SOURCE_DATE_EPOCH, the signing time}"
osslsigncode sign -certs "$SIGN_CERT" -key "$SIGN_KEY" ${SIGN_PASS_FILE:+-readpass "$SIGN_PASS_FILE"} \
  -h sha256 -n "Five in a row" -time "$SOURCE_DATE_EPOCH" -in "$1" -out "$1.signed" >/dev/null
mv -- "$1.signed" "$1"
