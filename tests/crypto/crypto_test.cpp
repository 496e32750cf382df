// Sealing: key file, seal and open, and the files the diary owns.
// GCC 12 warns falsely on "text" + std::string at -O2 (GCC bug 105329)
#ifndef __clang__
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include <gtest/gtest.h>
#include <sys/prctl.h>

#include <string>

#include "diary/delete_entry.h"
#include "diary/home_files.h"
#include "diary/import_journal.h"
#include "diary/recovery.h"
#include "platform/crypto.h"
#include "platform/dos.h"
#include "platform/owned.h"
#include "tests/support/harness.h"

namespace {
using testing_support::fresh_home;
using testing_support::read_file;
using testing_support::write_file;

crypto::Secret pw(const std::string& s) { return crypto::Secret(s.data(), s.size()); }

crypto::Secret random_key() {
    crypto::KeyFile k;
    crypto::Secret key, rc;
    EXPECT_TRUE(crypto::create(pw("x"), crypto::minimum_limits(), k, key, rc));
    return key;
}

// One key for the whole test program, so that what one holding sealed the next opens.
const crypto::Secret& test_key() {
    static crypto::Secret k = random_key();
    return k;
}

struct Held {
    explicit Held(crypto::State s = crypto::State::On) {
        crypto::hold(crypto::Secret(test_key().data(), test_key().size()), s);
    }
    ~Held() { crypto::forget(); }
};

TEST(Seal, OpensOnlyWhatWasSealedUnderThatNameAndKey) {
    crypto::Secret key = random_key(), other = random_key();
    const std::string plain = "  DALMURI. \x1a some entry bytes \xb0\xa1\r\n";
    std::string a = crypto::seal(key, "19961223", plain), b = crypto::seal(key, "19961223", plain);
    EXPECT_TRUE(crypto::is_sealed(a));
    EXPECT_FALSE(crypto::is_sealed(plain));
    EXPECT_EQ(a.size(), plain.size() + crypto::kSealOverhead);
    EXPECT_NE(a, b) << "every seal has a fresh nonce";
    EXPECT_EQ(a.find("some entry"), std::string::npos);
    std::string out;
    ASSERT_TRUE(crypto::open(key, "19961223", a, out));
    EXPECT_EQ(out, plain);
    EXPECT_FALSE(crypto::open(key, "19961224", a, out)) << "moved to another day";
    EXPECT_FALSE(crypto::open(other, "19961223", a, out)) << "another diary's key";
    EXPECT_FALSE(crypto::open(key, "19961223", a.substr(0, a.size() - 1), out)) << "cut short";
    EXPECT_FALSE(crypto::open(key, "19961223", a.substr(0, crypto::kSealOverhead - 1), out));
    for (size_t i = 7; i < a.size(); i += 5) {
        std::string flipped = a;
        flipped[i] = char(flipped[i] ^ 0x10);
        EXPECT_FALSE(crypto::open(key, "19961223", flipped, out)) << "bit flipped at " << i;
    }
    // an empty file seals too
    ASSERT_TRUE(crypto::open(key, "X", crypto::seal(key, "X", ""), out));
    EXPECT_EQ(out, "");
}

TEST(Seal, NameIsTheLastPartUpperCased) {
    EXPECT_EQ(crypto::sealed_name("/home/a/DATA/19961223"), "19961223");
    EXPECT_EQ(crypto::sealed_name("recover.kva"), "RECOVER.KVA");
    EXPECT_EQ(crypto::sealed_name("DATA\\19961223"), "19961223");
}

TEST(KeyFile, PasswordAndRecoveryKeyOpenItAndOthersDoNot) {
    crypto::KeyFile k;
    crypto::Secret key, rc;
    ASSERT_TRUE(crypto::create(pw("bada sarang"), crypto::minimum_limits(), k, key, rc));
    std::string text(rc.view());
    ASSERT_EQ(text.size(), 39u);  // 8 groups of 4 and 7 blanks
    for (size_t i = 4; i < text.size(); i += 5) EXPECT_EQ(text[i], ' ');

    std::string image = crypto::key_file_image(k);
    ASSERT_EQ(image.size(), crypto::kKeyFileSize);
    crypto::KeyFile back;
    ASSERT_TRUE(crypto::parse_key_file(image, back));
    EXPECT_EQ(crypto::key_file_image(back), image);

    crypto::Secret got;
    ASSERT_TRUE(crypto::unlock(back, pw("bada sarang"), got));
    EXPECT_EQ(got.view(), key.view());
    for (const char* wrong : {"", "bada saranG", "bada sarang ", "x"})
        EXPECT_FALSE(crypto::unlock(back, pw(wrong), got)) << wrong;

    // the recovery key as the user may type it back
    std::string typed;
    for (char c : text)
        if (c != ' ') typed.push_back(char(std::tolower(static_cast<unsigned char>(c))));
    crypto::Secret by_rc;
    ASSERT_TRUE(crypto::unlock_recovery(back, typed, by_rc));
    EXPECT_EQ(by_rc.view(), key.view());
    std::string dashed = text;
    for (char& c : dashed)
        if (c == ' ') c = '-';
    EXPECT_TRUE(crypto::unlock_recovery(back, dashed, by_rc));
    std::string off = text;
    off[0] = off[0] == 'A' ? 'B' : 'A';
    EXPECT_FALSE(crypto::unlock_recovery(back, off, by_rc));
    EXPECT_FALSE(crypto::unlock_recovery(back, text.substr(0, 34), by_rc));
    EXPECT_FALSE(crypto::unlock_recovery(back, text + "A", by_rc));
    EXPECT_FALSE(crypto::unlock_recovery(back, "0" + text.substr(1), by_rc));

    // a new password re-wraps the same key; the recovery key still opens it
    ASSERT_TRUE(crypto::rewrap(back, key, pw("new one"), crypto::minimum_limits()));
    EXPECT_FALSE(crypto::unlock(back, pw("bada sarang"), got));
    ASSERT_TRUE(crypto::unlock(back, pw("new one"), got));
    EXPECT_EQ(got.view(), key.view());
    EXPECT_TRUE(crypto::unlock_recovery(back, text, by_rc));
}

TEST(KeyFile, DamagedImagesAreRefused) {
    crypto::KeyFile k;
    crypto::Secret key, rc;
    ASSERT_TRUE(crypto::create(pw("p"), crypto::minimum_limits(), k, key, rc));
    const std::string good = crypto::key_file_image(k);
    crypto::KeyFile out;
    EXPECT_FALSE(crypto::parse_key_file("", out));
    EXPECT_FALSE(crypto::parse_key_file(std::string(crypto::kKeyFileSize, '\0'), out));
    EXPECT_FALSE(crypto::parse_key_file(good.substr(1), out));
    EXPECT_FALSE(crypto::parse_key_file(good + "x", out));
    struct Case { size_t at; char value; };
    for (Case c : {Case{0, 'X'}, Case{6, 2}, Case{7, 0}, Case{7, 4}, Case{8, 1}, Case{16, 0}, Case{31, 0x7f}}) {
        std::string bad = good;
        bad[c.at] = c.value;
        EXPECT_FALSE(crypto::parse_key_file(bad, out)) << "byte " << c.at;
    }
    // a flipped bit in a wrapped key: it parses, but no password opens it
    std::string flipped = good;
    flipped[80] = char(flipped[80] ^ 1);
    ASSERT_TRUE(crypto::parse_key_file(flipped, out));
    crypto::Secret got;
    EXPECT_FALSE(crypto::unlock(out, pw("p"), got));
}

TEST(KeyHolding, ProcessIsNotDumpableWhileItHoldsAKey) {
    ASSERT_EQ(prctl(PR_GET_DUMPABLE), 1);
    {
        Held h;
        EXPECT_TRUE(crypto::holding());
        EXPECT_EQ(prctl(PR_GET_DUMPABLE), 0);
    }
    EXPECT_FALSE(crypto::holding());
    EXPECT_EQ(prctl(PR_GET_DUMPABLE), 1);
}

TEST(OwnedFile, PlainWithoutAKeySealedWithOne) {
    fresh_home();
    ASSERT_EQ(owned::write("NOTE.TXT", "plain words"), 0);
    EXPECT_EQ(read_file("NOTE.TXT"), "plain words");
    std::string out;
    {
        Held h;
        ASSERT_EQ(owned::write("NOTE.TXT", "secret words"), 0);
        const std::string disk = read_file("NOTE.TXT");
        EXPECT_TRUE(crypto::is_sealed(disk));
        EXPECT_EQ(disk.find("secret"), std::string::npos);
        ASSERT_EQ(owned::read("note.txt", out), owned::Read::Ok);  // DOS name rules
        EXPECT_EQ(out, "secret words");
        ASSERT_EQ(owned::read("NOTE.TXT", out, 6), owned::Read::Ok);
        EXPECT_EQ(out, "secret");
        // a plain file (one not yet sealed) still reads
        write_file("OLD.TXT", "old plain");
        ASSERT_EQ(owned::read("OLD.TXT", out), owned::Read::Ok);
        EXPECT_EQ(out, "old plain");
        // moved to another name, or changed on disk
        ASSERT_EQ(dos::rename_file("NOTE.TXT", "OTHER.TXT"), 0);
        EXPECT_EQ(owned::read("OTHER.TXT", out), owned::Read::Damaged);
        EXPECT_EQ(out, "");
        ASSERT_EQ(owned::write("NOTE.TXT", "again"), 0);
        std::string bytes = read_file("NOTE.TXT");
        bytes[40] = char(bytes[40] ^ 4);
        write_file("NOTE.TXT", bytes);
        EXPECT_EQ(owned::read("NOTE.TXT", out), owned::Read::Damaged);
        EXPECT_EQ(owned::read("NONE.TXT", out), owned::Read::Missing);
    }
    ASSERT_EQ(dos::remove_file("NOTE.TXT"), 0);
    {
        Held h;
        ASSERT_EQ(owned::write("NOTE.TXT", "sealed"), 0);
    }
    EXPECT_EQ(owned::read("NOTE.TXT", out), owned::Read::Locked) << "no key held";
    {
        // turning the diary back to plain: every write is plain again
        Held h(crypto::State::Unsealing);
        EXPECT_FALSE(owned::sealing());
        ASSERT_EQ(owned::read("NOTE.TXT", out), owned::Read::Ok);
        ASSERT_EQ(owned::write("NOTE.TXT", out), 0);
        EXPECT_EQ(read_file("NOTE.TXT"), "sealed");
    }
}

// Turning encryption on seals the home's files that owned::home_file names: each
// file a feature keeps in the home is among them, and the user's files are not.
TEST(OwnedFile, TheHomesOwnFilesAreKnownByName) {
    for (const char* name : {kRecoveryFile, kRecoveryEditFile, recovery::kParkFile, kDeleteNote, import_journal::kFile,
                             kAnniversaryFile, kTemplateFile, "UNSTORED-19970305.TXT", "unstored-19970305-2.txt",
                             "RECOVER.KVA.BAD"})
        EXPECT_TRUE(owned::home_file(name)) << name;
    for (const char* name : kWeekdayTemplateFiles) EXPECT_TRUE(owned::home_file(name)) << name;
    for (const char* name : {"dalmuri.cfg", "yatop.kor", crypto::kKeyFile, "NONAME.TXT", "19970305.TXT", "lens.kva",
                             kCleanEndFile})
        EXPECT_FALSE(owned::home_file(name)) << name;
}

}  // namespace
