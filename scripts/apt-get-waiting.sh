# Sourced by every script that installs Debian packages (scripts/install-deps.sh,
# tests/cluster/slurm_test.sh, .ci/run). `apt_get ARGS...` runs apt-get ARGS, waiting up to
# ten minutes for the package lock that another apt-get or dpkg holds (a machine that
# upgrades itself at boot holds it for minutes), and says so when it waits, rather than
# failing at once.
apt_lock_timeout=600

# Whether another process holds one of apt's and dpkg's locks: each is an fcntl lock, listed
# in /proc/locks by its file's inode (the lock files may be missing on a fresh machine).
apt_lock_held() {
    local file inode
    for file in /var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock; do
        inode=$(stat -c %i "$file" 2>/dev/null) || continue
        grep -Eq "^[0-9]+: .* [0-9a-f]+:[0-9a-f]+:$inode " /proc/locks 2>/dev/null && return 0
    done
    return 1
}

apt_lock_told=0
apt_get() {
    # Said once a script, when the lock is held as it starts to wait.
    if [ "$apt_lock_told" = 0 ] && apt_lock_held; then
        echo "$(basename "$0"): another apt-get or dpkg holds the package lock; waiting for it (at most $((apt_lock_timeout / 60)) minutes)" >&2
        apt_lock_told=1
    fi
    apt-get -o DPkg::Lock::Timeout=$apt_lock_timeout "$@"
}
