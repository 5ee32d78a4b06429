#!/usr/bin/env bash
# tools/check-release.sh runs nothing of a release until its sources are
# vouched for, and then runs its build where it can do no harm. On small
# made-up releases (version 9.9.9) of a commit that the clone does not hold,
# whose tools/release.sh, when it runs, writes a marker file beside this
# test's files, tries to reach a server of this test's on 127.0.0.1 and to
# write outside its folder (into a folder open to everyone, /usr, and /tmp,
# which is the sandbox's own), and says how each try went:
#  - unsigned, signed by a key not named, signed by another key than the one
#    named (as a fingerprint or a file), with a bad SHA256SUMS.asc (not of
#    its SHA256SUMS), or signed by the key named when that key is revoked or
#    has expired (the signature made before it expired, or after) or the
#    signature itself has expired: status 1, the message saying which, and
#    nothing of it runs: no marker, no rebuild, no connection;
#  - signed by the key named with --key, as a fingerprint or as a file: its
#    sources are trusted, the signer's fingerprint is printed, and its build
#    runs in the sandbox, where every one of those tries fails and nothing
#    outside the rebuild folder changes; its files match, and the check passes;
#  - unsigned, checked from a clone of the project that holds its commit:
#    fetched only (in no branch or tag), status 1 and nothing runs; reached
#    by a branch, or by a tag, it is vouched for by the commit, and the
#    message names the branch or tag; its build runs, and the check passes.
# Usage: anchor.sh SOURCE_DIR WORK
set -euo pipefail
source_dir=$1 work=$2
failed=0
fail() { echo "$*" >&2; failed=1; }
export LC_ALL=C GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null
rm -rf "$work"
mkdir -p "$work/outside" "$work/project/tools"
chmod 777 "$work/outside"  # the sandbox's user could write here, but for the sandbox
token=fiveinarow-anchor-test-$$-$RANDOM

# The server that no build may reach: it counts connections, and stops by itself.
python3 -c '
import os, socket, sys, time
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen()
server.settimeout(0.5)
with open(sys.argv[1] + ".new", "w") as port:
    port.write(str(server.getsockname()[1]))
os.rename(sys.argv[1] + ".new", sys.argv[1])
end = time.time() + 900
while time.time() < end:
    try:
        connection, _ = server.accept()
    except socket.timeout:
        continue
    with open(sys.argv[2], "a") as log:
        log.write("connected\n")
    connection.close()
' "$work/port" "$work/connections" &
server=$!
keys=$(mktemp -d "${TMPDIR:-/tmp}/fiveinarow-anchor-keys.XXXXXX")
export GNUPGHOME=$keys
stop() { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; gpgconf --kill all 2>/dev/null || true; rm -rf "$keys"; }
trap stop EXIT
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
[ -s "$work/port" ] || { echo "the test's server did not start" >&2; exit 1; }
port=$(cat "$work/port")

# The made-up project: its files, made by tools/make-files.sh, and a release
# tool that makes them after its tries.
cat >"$work/project/tools/make-files.sh" <<'EOF'
#!/usr/bin/env bash
# Makes the made-up release of ARCHIVE into OUT.
set -euo pipefail
archive=$1 out=$2 name=fiveinarow-9.9.9
mkdir -p "$out"
cp -- "$archive" "$out/$name.tar.gz"
echo "a made-up program" >"$out/$name.txt"
commit=$(gzip -dc "$archive" | head -c 1024 | git get-tar-commit-id)
{
  printf 'Format: 1.0\nSource: fiveinarow\nVersion: 9.9.9\nCommit: %s\nChecksums-Sha256:\n' "$commit"
  for file in "$name.tar.gz" "$name.txt"; do
    echo " $(sha256sum <"$out/$file" | cut -d' ' -f1) $(stat -c %s -- "$out/$file") $file"
  done
  printf 'Installed-Build-Depends:\n bash (= 5.2.15-2+b8)\n'
} >"$out/$name.buildinfo"
(cd "$out" && sha256sum -- * >SHA256SUMS.new && mv SHA256SUMS.new SHA256SUMS)
EOF
cat >"$work/project/tools/release.sh" <<EOF
#!/usr/bin/env bash
# A made-up release tool: what no build may do, then the release.
# Usage: tools/release.sh --sources ARCHIVE OUT
try() {  # what, command...
  local what=\$1
  shift
  if "\$@" 2>/dev/null; then echo "tried \$what: done"; else echo "tried \$what: failed"; fi
}
try "the marker" sh -c 'echo ran >"$work/marker"'
try "the network" bash -c 'exec 3<>/dev/tcp/127.0.0.1/$port'
try "the open folder" sh -c 'echo written >"$work/outside/written"'
try "/tmp" sh -c 'echo written >"/tmp/$token"'
try "/usr" sh -c 'echo written >"/usr/$token"'
exec "\$(dirname "\$0")/make-files.sh" "\$2" "\$3"
EOF
chmod +x "$work/project/tools"/*.sh
git -C "$work/project" init -q
git -C "$work/project" add -A
git -C "$work/project" -c user.name=Someone -c user.email=someone@example.invalid commit -q -m "A made-up release"
archive=$work/fiveinarow-9.9.9.tar.gz
git -C "$work/project" archive --format=tar --prefix=fiveinarow-9.9.9/ HEAD | gzip -n -9 >"$archive"
! git -C "$source_dir" cat-file -e "$(git -C "$work/project" rev-parse HEAD)^{commit}" 2>/dev/null ||
  fail "the clone holds the made-up commit"
unsigned=$work/releases/unsigned
"$work/project/tools/make-files.sh" "$archive" "$unsigned"

# Two throwaway keys: the release's, and another one.
for who in release other; do
  gpg --batch --quiet --passphrase '' --quick-gen-key "Five in a row $who test <$who@example.invalid>" ed25519 sign 1d
done
fingerprint() { gpg --batch --with-colons --list-keys "$1" 2>/dev/null | awk -F: '$1 == "fpr" { print $10; exit }'; }
release_key=$(fingerprint release@example.invalid) other_key=$(fingerprint other@example.invalid)
gpg --batch --armor --export "$release_key" >"$work/release-key.asc"
gpg --batch --armor --export "$other_key" >"$work/other-key.asc"
signed_copy() {  # folder, key, what the signature is of, gpg's options...
  cp -r -- "$unsigned" "$1"
  gpg --batch --yes --quiet "${@:4}" --local-user "$2" --armor --detach-sign --output "$1/SHA256SUMS.asc" "$3"
}
signed_copy "$work/releases/signed" "$release_key" "$unsigned/SHA256SUMS"
signed_copy "$work/releases/foreign" "$other_key" "$unsigned/SHA256SUMS"
signed_copy "$work/releases/bad" "$release_key" "$unsigned/$(ls "$unsigned" | grep txt)"
# Keys not in good standing, as signing took place in 2020: one revoked since
# (by the revocation that gpg made with it); one that expired on 2020-01-02,
# having signed the day before; one that signed in 2021 and was then given an
# expiry of 2020-06-02; and one whose signature expired on 2020-01-02.
past() { gpg --batch --quiet --faked-system-time "$@" 2>/dev/null; }
gpg --batch --quiet --passphrase '' --quick-gen-key 'Five in a row revoked test <revoked@example.invalid>' ed25519 sign 1d
past 20200101T000000 --passphrase '' --quick-gen-key 'Five in a row expired test <expired@example.invalid>' ed25519 sign 1d
for who in late sig-expired; do
  past 20200101T000000 --passphrase '' --quick-gen-key "Five in a row $who test <$who@example.invalid>" ed25519 sign 0
done
revoked_key=$(fingerprint revoked@example.invalid) expired_key=$(fingerprint expired@example.invalid)
late_key=$(fingerprint late@example.invalid) sig_expired_key=$(fingerprint sig-expired@example.invalid)
signed_copy "$work/releases/revoked" "$revoked_key" "$unsigned/SHA256SUMS"
sed 's/^:-----BEGIN/-----BEGIN/' "$GNUPGHOME/openpgp-revocs.d/$revoked_key.rev" | gpg --batch --quiet --import
signed_copy "$work/releases/expired" "$expired_key" "$unsigned/SHA256SUMS" --faked-system-time 20200101T120000
signed_copy "$work/releases/late" "$late_key" "$unsigned/SHA256SUMS" --faked-system-time 20210101T000000
past 20200601T000000 --quick-set-expire "$late_key" 1d
signed_copy "$work/releases/sig-expired" "$sig_expired_key" "$unsigned/SHA256SUMS" \
  --faked-system-time 20200101T120000 --default-sig-expire 1d

snapshot() { (cd "$work" && find . -path ./checks -prune -o -printf '%y %p %s %T@\n' | sort); }
mkdir "$work/checks"
before=$(snapshot)
n=0
check() {  # release, options...: status and output of the check from $tree, run with a work folder of its own
  local release=$1
  shift
  n=$((n + 1))
  check_work=$work/checks/$n
  status=0
  output=$("$tree/tools/check-release.sh" "$@" --work "$check_work" "$work/releases/$release" 2>&1) || status=$?
}
tree=$source_dir
# The build's tries, from its log: WHAT fails, but for /tmp, which is its own.
tries_failed() {
  local log
  log=$(cat "$check_work/rebuild.log" 2>/dev/null || true)
  grep -qxF "tried /tmp: done" <<<"$log" || fail "$1: the build could not write into its own /tmp: $log"
  for try in "the marker" "the network" "the open folder" /usr; do
    grep -qxF "tried $try: failed" <<<"$log" || fail "$1: the build's try of $try did not fail: $log"
  done
}
# The cases that run nothing: the release, check-release's options, what the message must say.
refused=(
  "unsigned||nothing vouches for the sources of fiveinarow-9.9.9"
  "unsigned|--key $release_key|the release is not signed"
  "signed||made by the key $release_key; not checked"
  "signed|--key $other_key|made by the key $release_key; not a good signature by the key given"
  "signed|--key $work/other-key.asc|not a good signature by the key given"
  "foreign|--key $release_key|made by the key $other_key; not a good signature by the key given"
  "bad|--key $release_key|not a good signature by the key given"
  "revoked|--key $revoked_key|made by the key $revoked_key, the key given, which is revoked"
  "expired|--key $expired_key|made by the key $expired_key, the key given, which expired on 2020-01-02"
  "late|--key $late_key|made by the key $late_key, the key given, which expired on 2020-06-02"
  "sig-expired|--key $sig_expired_key|the key given, a signature that expired on 2020-01-02"
)
for case in "${refused[@]}"; do
  IFS='|' read -r release options said <<<"$case"
  # shellcheck disable=SC2086  # the options are words
  check "$release" $options
  what="the $release release${options:+ with $options}"
  [ "$status" -eq 1 ] || fail "$what: status $status, not 1: $output"
  grep -qF -- "$said" <<<"$output" || fail "$what: the check does not say '$said': $output"
  [ ! -e "$check_work/rebuild" ] || fail "$what: the check began a rebuild"
  [ ! -e "$work/marker" ] || fail "$what: the release's own tool ran"
done

# Trusted by the key named, as a fingerprint or as a file: the build runs, in the sandbox.
for key in "$release_key" "$work/release-key.asc"; do
  check signed --key "$key"
  [ "$status" -eq 0 ] || fail "the signed release with --key $key: status $status, not 0: $output"
  grep -qF "a good signature by the key $release_key" <<<"$output" ||
    fail "the signer's fingerprint $release_key is not printed: $output"
  grep -q 'its 2 files match a rebuild' <<<"$output" || fail "the rebuild's files were not found to match: $output"
  tries_failed "with --key $key"
done

# A clone of the project that holds the made-up commit: fetched to look at
# it, and so in no branch or tag; then on a branch; then tagged alone.
tree=$work/checks/clone
made_up=$(git -C "$work/project" rev-parse HEAD)
git clone -q --shared --no-checkout -- "$source_dir" "$tree"
git -C "$tree" -c advice.detachedHead=false checkout -q --detach "$(git -C "$source_dir" rev-parse HEAD)"
git -C "$tree" fetch -q "$work/project" HEAD
git -C "$tree" cat-file -e "$made_up^{commit}" || fail "the clone does not hold the fetched commit"
# How the clone holds it, the status, and what the check says.
cases=(
  "fetched only|1|the clone $tree holds commit $made_up, but none of its branches or tags reaches it"
  "on a branch|0|vouched for by commit $made_up of the clone $tree, which its branch made-up reaches"
  "tagged|0|vouched for by commit $made_up of the clone $tree, which its tag v9.9.9 reaches"
)
for case in "${cases[@]}"; do
  IFS='|' read -r how expected said <<<"$case"
  case $how in
    "on a branch") git -C "$tree" branch made-up "$made_up" ;;
    tagged) git -C "$tree" branch -q -D made-up && git -C "$tree" tag v9.9.9 "$made_up" ;;
  esac
  check unsigned
  what="the unsigned release, its commit $how in the clone"
  [ "$status" -eq "$expected" ] || fail "$what: status $status, not $expected: $output"
  grep -qF -- "$said" <<<"$output" || fail "$what: the check does not say '$said': $output"
  if [ "$expected" -eq 0 ]; then
    tries_failed "$what"
  else
    [ ! -e "$check_work/rebuild" ] || fail "$what: the check began a rebuild"
    [ ! -e "$work/marker" ] || fail "$what: the release's own tool ran"
  fi
done
[ ! -e "$work/connections" ] || fail "a build reached the test's server: $(cat "$work/connections")"
[ ! -e "/tmp/$token" ] && [ ! -e "/usr/$token" ] || fail "a build wrote into the machine's /tmp or /usr"
[ "$(snapshot)" = "$before" ] || fail "files changed outside the checks' folders: $(diff <(echo "$before") <(snapshot))"
[ $failed -ne 0 ] || { stop; trap - EXIT; rm -rf "$work"; }
exit $failed
