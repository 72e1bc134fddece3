#!/usr/bin/env python3
"""scripts/debian-source against local archives signed with throwaway keys.

Each test lays out a machine of its own: an apt configuration (APT_CONFIG)
whose sources name file: archives, a dpkg database (DPKG_ADMINDIR) saying
which versions are installed, and archives whose Release files are signed
by a key made for the run. Nothing goes to the network.
"""

import email.utils
import hashlib
import os
import pwd
import shutil
import subprocess
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
SCRIPT = os.path.join(ROOT, "scripts", "debian-source")


def sha256(data):
    return hashlib.sha256(data).hexdigest()


class Key:
    """A signing key in a GnuPG home of its own, with its public keyring."""

    def __init__(self, folder, name):
        self.home = os.path.join(folder, f"gnupg-{name}")
        os.makedirs(self.home, mode=0o700)
        self.gpg("--quick-gen-key", f"{name} <{name}@example.invalid>", "ed25519", "sign", "never")
        self.keyring = os.path.join(folder, f"{name}.gpg")
        with open(self.keyring, "wb") as f:
            f.write(self.gpg("--export"))
        self.armored = self.gpg("--armor", "--export").decode()

    def gpg(self, *args, data=None):
        return subprocess.run(["gpg", "--homedir", self.home, "--batch", "--quiet",
                               "--passphrase", "", "--pinentry-mode", "loopback", *args],
                              input=data, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              check=True).stdout


class Archive:
    """A file: archive with one suite ("test") and one component ("main")."""

    def __init__(self, folder, key):
        self.root, self.key, self.stanzas = folder, key, []

    def add(self, package, version, in_pool=True):
        """Lists a source package; in_pool=False lists it without its files,
        as a mirror that has the index but not yet the files."""
        upstream = version.split(":")[-1].rsplit("-", 1)[0]
        plain = version.split(":")[-1]
        files = {f"{package}_{upstream}.orig.tar.gz": f"{package} {upstream} upstream\n".encode(),
                 f"{package}_{plain}.debian.tar.xz": f"{package} {plain} packaging\n".encode()}
        dsc = (f"Format: 3.0 (quilt)\nSource: {package}\nVersion: {version}\nChecksums-Sha256:\n"
               + "".join(f" {sha256(d)} {len(d)} {n}\n" for n, d in files.items())).encode()
        files[f"{package}_{plain}.dsc"] = dsc
        pool = os.path.join(self.root, "pool", "main", package)
        os.makedirs(pool, exist_ok=True)
        if in_pool:
            for name, data in files.items():
                with open(os.path.join(pool, name), "wb") as f:
                    f.write(data)
        listing = lambda digest: "".join(f" {digest(d)} {len(d)} {n}\n" for n, d in files.items())
        self.stanzas.append(
            f"Package: {package}\nBinary: lib{package}1\nVersion: {version}\n"
            f"Maintainer: Nobody <nobody@example.invalid>\nArchitecture: any\n"
            f"Format: 3.0 (quilt)\nDirectory: pool/main/{package}\n"
            f"Files:\n{listing(lambda d: hashlib.md5(d).hexdigest())}"
            f"Checksums-Sha256:\n{listing(sha256)}")
        return pool

    def publish(self):
        dists = os.path.join(self.root, "dists", "test")
        os.makedirs(os.path.join(dists, "main", "source"), exist_ok=True)
        sources = "\n".join(self.stanzas).encode()
        with open(os.path.join(dists, "main", "source", "Sources"), "wb") as f:
            f.write(sources)
        release = (f"Origin: Test\nLabel: Test\nSuite: test\nCodename: test\n"
                   f"Date: {email.utils.formatdate(usegmt=True)}\nArchitectures: amd64\n"
                   f"Components: main\nSHA256:\n {sha256(sources)} {len(sources)} main/source/Sources\n")
        with open(os.path.join(dists, "InRelease"), "wb") as f:
            f.write(self.key.gpg("--clearsign", data=release.encode()))


class DebianSourceTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.keys_dir = tempfile.mkdtemp(prefix="debian-source-keys-")
        os.chmod(cls.keys_dir, 0o755)  # apt checks signatures as its own unprivileged user
        cls.key = Key(cls.keys_dir, "archive")
        cls.stranger = Key(cls.keys_dir, "stranger")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.keys_dir, ignore_errors=True)

    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="debian-source-")
        os.chmod(self.dir, 0o755)  # apt's download user and the unprivileged run read it
        self.etc = os.path.join(self.dir, "etc")
        os.makedirs(os.path.join(self.etc, "sources.list.d"))
        os.makedirs(os.path.join(self.etc, "apt.conf.d"))
        self.apt_conf = os.path.join(self.dir, "apt.conf")
        with open(self.apt_conf, "w") as f:
            f.write(f'Dir::Etc "{self.etc}/";\n')
        self.admin = os.path.join(self.dir, "dpkg")
        os.makedirs(os.path.join(self.admin, "updates"))
        self.installed({})
        self.dest = os.path.join(self.dir, "dest")

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    # ---- the machine -----------------------------------------------------------

    def archive(self, name, key=None):
        return Archive(os.path.join(self.dir, name), key or self.key)

    def sources_list(self, text):
        with open(os.path.join(self.etc, "sources.list"), "w") as f:
            f.write(text)

    def sources_part(self, name, text):
        with open(os.path.join(self.etc, "sources.list.d", name), "w") as f:
            f.write(text)

    def one_line_source(self, archive):
        self.sources_list(f"deb [signed-by={self.key.keyring}] file:{archive.root} test main\n")

    def installed(self, versions):
        """Installs, in the test's dpkg database, lib<source>1 built from each
        source package at its version."""
        with open(os.path.join(self.admin, "status"), "w") as f:
            for source, version in versions.items():
                f.write(f"Package: lib{source}1\nStatus: install ok installed\nArchitecture: amd64\n"
                        f"Source: {source} ({version})\nVersion: {version}\n"
                        f"Maintainer: Nobody <nobody@example.invalid>\nDescription: test\n\n")

    def run_script(self, *packages, user=None):
        env = dict(os.environ, APT_CONFIG=self.apt_conf, DPKG_ADMINDIR=self.admin)
        command = [SCRIPT, self.dest, *packages]
        if user is not None:
            command = ["setpriv", f"--reuid={user}", f"--regid={pwd.getpwnam(user).pw_gid}",
                       "--clear-groups", *command]
        return subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True, check=False)

    def fetched(self, done, *dscs):
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertEqual(done.stdout.split(), [os.path.join(self.dest, d) for d in dscs])
        for dsc in dscs:
            self.assertTrue(os.path.isfile(os.path.join(self.dest, dsc)), dsc)

    # ---- sources ---------------------------------------------------------------

    def test_sources_of_both_formats_are_used_and_others_ignored(self):
        one, two = self.archive("one"), self.archive("two")
        one.add("alpha", "1.0-1")
        one.publish()
        two.add("beta", "2.0-1")
        two.publish()
        entry = f"[signed-by={self.key.keyring}] file:{one.root} test main"
        self.sources_list(f"# a comment\n#deb file:{self.dir}/nowhere test main\n"
                          f"deb {entry}\n  deb-src {entry}\n")
        inline_key = "\n".join(" " + (line or ".") for line in self.key.armored.strip().split("\n"))
        self.sources_part("two.sources", f"Types: deb\n# a comment inside\nURIs: file:{two.root}\n"
                          f"Suites: test\nComponents: main\nSigned-By:\n{inline_key}\n\n"
                          f"Types: deb\nURIs: file:{self.dir}/nowhere\nSuites: test\n"
                          f"Components: main\nEnabled: no\n")
        # Not a sources file by its name: an unreadable archive there would fail the update.
        self.sources_part("three.list.disabled", f"deb file:{self.dir}/nowhere test main\n")
        self.fetched(self.run_script("alpha=1.0-1", "beta=2.0-1"), "alpha_1.0-1.dsc", "beta_2.0-1.dsc")
        private = os.path.join(self.dest, ".apt")
        with open(os.path.join(private, "sources.list")) as f:
            self.assertEqual(f.read(), f"deb-src {entry}\n")
        with open(os.path.join(private, "sources.list.d", "system.sources")) as f:
            stanzas = f.read().strip().split("\n\n")
        self.assertEqual(len(stanzas), 2)
        self.assertTrue(stanzas[0].startswith(f"Types: deb-src\nURIs: file:{two.root}\n"), stanzas[0])
        self.assertIn(inline_key, stanzas[0])
        self.assertIn("Enabled: no", stanzas[1])
        self.assertEqual(sorted(os.listdir(os.path.join(private, "sources.list.d"))), ["system.sources"])

    def test_system_files_are_left_alone(self):
        archive = self.archive("one")
        archive.add("alpha", "1.0-1")
        archive.publish()
        self.one_line_source(archive)
        before = self.tree(self.etc)
        self.fetched(self.run_script("alpha"), "alpha_1.0-1.dsc")
        self.assertEqual(self.tree(self.etc), before)

    @staticmethod
    def tree(folder):
        found = {}
        for base, _, names in os.walk(folder):
            for name in names:
                with open(os.path.join(base, name), "rb") as f:
                    found[os.path.join(base, name)] = f.read()
        return found
    # ---- signatures and checksums ------------------------------------------------

    def test_files_that_do_not_match_the_signed_index_are_refused(self):
        cases = {
            "an index signed by a key the source does not name": "stranger",
            "a pool file changed after the index was made": "pool",
            "an index changed after it was signed": "index",
        }
        for what, fault in cases.items():
            with self.subTest(what):
                self.tearDown()
                self.setUp()
                archive = self.archive("one", self.stranger if fault == "stranger" else None)
                pool = archive.add("alpha", "1.0-1")
                archive.publish()
                if fault == "pool":
                    with open(os.path.join(pool, "alpha_1.0.orig.tar.gz"), "ab") as f:
                        f.write(b"tampered\n")
                if fault == "index":
                    with open(os.path.join(archive.root, "dists/test/main/source/Sources"), "a") as f:
                        f.write("\n")
                self.one_line_source(archive)
                done = self.run_script("alpha=1.0-1")
                self.assertNotEqual(done.returncode, 0)
                self.assertEqual(done.stdout, "")
                self.assertFalse(os.path.exists(os.path.join(self.dest, "alpha_1.0.orig.tar.gz")))

    # ---- versions --------------------------------------------------------------

    def test_version_chosen(self):
        cases = [
            # (what, installed, offered [(version, in pool)], request, dsc fetched or None)
            ("the installed version, not the newest", "1.0-1",
             [("1.0-1", True), ("1.1-1", True)], "alpha", "alpha_1.0-1.dsc"),
            ("an epoch stays out of the file names", "1:1.0-1",
             [("1:1.0-1", True)], "alpha", "alpha_1.0-1.dsc"),
            ("installed revision gone: the newest of the same upstream version", "1.0-1",
             [("1.0-2", True), ("1.0-3", True), ("2.0-1", True)], "alpha", "alpha_1.0-3.dsc"),
            ("that one not in the pool: the next", "1.0-1",
             [("1.0-2", True), ("1.0-3", False), ("2.0-1", True)], "alpha", "alpha_1.0-2.dsc"),
            ("no revision of the installed upstream version", "1.0-1",
             [("2.0-1", True)], "alpha", None),
            ("not installed: the newest", None,
             [("1.0-1", True), ("1.1-1", True)], "alpha", "alpha_1.1-1.dsc"),
            ("an explicit version", "1.0-1",
             [("1.0-1", True), ("1.1-1", True)], "alpha=1.1-1", "alpha_1.1-1.dsc"),
            ("an explicit version not offered", None,
             [("1.0-1", True)], "alpha=1.0-2", None),
            ("an explicit version not in the pool", None,
             [("1.0-1", True), ("1.0-2", False)], "alpha=1.0-2", None),
            ("a package not in the archive", None, [("1.0-1", True)], "gamma", None),
        ]
        for what, installed, offered, request, dsc in cases:
            with self.subTest(what):
                self.tearDown()
                self.setUp()
                archive = self.archive("one")
                for version, in_pool in offered:
                    archive.add("alpha", version, in_pool)
                archive.publish()
                self.one_line_source(archive)
                self.installed({"alpha": installed} if installed else {})
                done = self.run_script(request)
                if dsc:
                    self.fetched(done, dsc)
                else:
                    self.assertNotEqual(done.returncode, 0)
                    self.assertEqual(done.stdout, "")

    def test_one_failure_does_not_stop_the_others(self):
        archive = self.archive("one")
        archive.add("alpha", "1.0-1")
        archive.add("beta", "1.0-1")
        archive.publish()
        self.one_line_source(archive)
        done = self.run_script("alpha", "gamma", "beta")
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stdout.split(), [os.path.join(self.dest, "alpha_1.0-1.dsc"),
                                               os.path.join(self.dest, "beta_1.0-1.dsc")])
        self.assertIn("gamma", done.stderr)

    # ---- fetching once -----------------------------------------------------------

    def test_a_fetched_package_is_not_fetched_again(self):
        archive = self.archive("one")
        archive.add("alpha", "1.0-1")
        archive.publish()
        self.one_line_source(archive)
        self.installed({"alpha": "1.0-1"})
        self.fetched(self.run_script("alpha"), "alpha_1.0-1.dsc")
        shutil.rmtree(archive.root)  # a second fetch would fail now
        self.fetched(self.run_script("alpha"), "alpha_1.0-1.dsc")
        self.fetched(self.run_script("alpha=1.0-1"), "alpha_1.0-1.dsc")

    def test_a_damaged_download_is_fetched_again(self):
        archive = self.archive("one")
        archive.add("alpha", "1.0-1")
        archive.publish()
        self.one_line_source(archive)
        self.fetched(self.run_script("alpha=1.0-1"), "alpha_1.0-1.dsc")
        tarball = os.path.join(self.dest, "alpha_1.0.orig.tar.gz")
        with open(tarball, "wb") as f:
            f.write(b"cut short")
        self.fetched(self.run_script("alpha=1.0-1"), "alpha_1.0-1.dsc")
        with open(tarball, "rb") as f:
            self.assertEqual(f.read(), b"alpha 1.0 upstream\n")

    # ---- users ---------------------------------------------------------------------

    @unittest.skipUnless(os.geteuid() == 0, "run as a user already")
    def test_works_as_a_user(self):
        archive = self.archive("one")
        archive.add("alpha", "1.0-1")
        archive.publish()
        self.one_line_source(archive)
        os.makedirs(self.dest)
        os.chown(self.dest, pwd.getpwnam("nobody").pw_uid, -1)
        self.fetched(self.run_script("alpha=1.0-1", user="nobody"), "alpha_1.0-1.dsc")


if __name__ == "__main__":
    unittest.main()
