// The engine-interface base: reference counting templates, property records, strings, disc types,
// CD addresses and time stamps.
#include "vexa/CInterface_Impl.h"
#include "vexa/CPtr.h"
#include "vexa/CProperties_Impl.h"
#include "vexa/CString_Impl.h"
#include "vexa/CTimeStamp.h"
#include "vexa/DiscTypes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// Counts its destructions so that tests can see exactly when an object goes.
struct IProbe : virtual vexa::IInterface {
    virtual int value() = 0;
};
int g_destroyed = 0;

class CProbe final : public vexa::CInterface_Impl<IProbe, 5000> {
public:
    int value() override { return 7; }
    ~CProbe() override { ++g_destroyed; }
};

class CSharedProbe final : public vexa::CThreadSafeInterface_Impl<IProbe, 5001> {
public:
    int value() override { return 8; }
    ~CSharedProbe() override { ++g_destroyed; }
};

TEST(InterfaceImpl, CountsQueriesAndDestroysAtZero) {
    g_destroyed = 0;
    auto* probe = new CProbe;
    EXPECT_EQ(probe->AddRef(), 2u);
    void* out = reinterpret_cast<void*>(1);
    EXPECT_FALSE(probe->QueryInterface(5001, &out));
    EXPECT_EQ(out, nullptr);
    ASSERT_TRUE(probe->QueryInterface(5000, &out));
    EXPECT_EQ(static_cast<IProbe*>(out)->value(), 7);
    ASSERT_TRUE(probe->QueryInterface(vexa::iid::Interface, &out));
    EXPECT_EQ(probe->Release(), 3u);
    EXPECT_EQ(probe->Release(), 2u);
    EXPECT_EQ(probe->Release(), 1u);
    EXPECT_EQ(g_destroyed, 0);
    EXPECT_EQ(probe->Release(), 0u);
    EXPECT_EQ(g_destroyed, 1);
}

TEST(InterfaceImpl, ThreadSafeCountSurvivesConcurrentReferences) {
    g_destroyed = 0;
    auto* probe = new CSharedProbe;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([probe] {
            for (int i = 0; i < 20000; ++i) {
                probe->AddRef();
                probe->Release();
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(g_destroyed, 0);
    EXPECT_EQ(probe->Release(), 0u);
    EXPECT_EQ(g_destroyed, 1);
}

TEST(Properties, KeepsFirstSpellingAndOrderAndReplacesInPlace) {
    auto props = vexa::CPtr<vexa::IProperties>::adopt(vexa::NewProperties());
    ASSERT_TRUE(props);
    vexa::setInt32(props.get(), "LastError", -5);
    vexa::setUInt32(props.get(), "Blocks", 4000000000u);
    props->setFloat("Caps_Speed", 2.5f);
    vexa::setInt32(props.get(), "LASTERROR", 17);  // another case: the same entry
    ASSERT_EQ(props->count(), 3);
    auto first = vexa::CPtr<vexa::IString>::adopt(props->nameAt(0));
    EXPECT_STREQ(first->text8(), "LastError");
    std::int32_t i = 0;
    EXPECT_TRUE(props->getInt32("lasterror", &i));
    EXPECT_EQ(i, 17);
    std::uint32_t u = 0;
    EXPECT_TRUE(props->getUInt32("blocks", &u));
    EXPECT_EQ(u, 4000000000u);
    float f = 0;
    EXPECT_TRUE(props->getFloat("CAPS_SPEED", &f));
    EXPECT_EQ(f, 2.5f);
    // A getter of another type leaves its output alone.
    i = 99;
    EXPECT_FALSE(props->getInt32("Blocks", &i));
    EXPECT_EQ(i, 99);
    EXPECT_FALSE(props->getInt32("missing", &i));
    EXPECT_TRUE(props->contains("BLOCKS"));
    EXPECT_FALSE(props->contains("Block"));
    // Lookups by engine string behave like lookups by text.
    auto key = vexa::CPtr<vexa::IString>::adopt(vexa::CString_Impl::create("blocks"));
    EXPECT_TRUE(props->getUInt32(key.get(), &u));
}

TEST(Properties, IndexOutsideTheEntriesGivesNothing) {
    auto props = vexa::CPtr<vexa::IProperties>::adopt(vexa::NewProperties());
    vexa::setInt32(props.get(), "A", 1);
    for (std::int32_t index : {-1, 1}) {
        EXPECT_EQ(props->typeAt(index), 0);
        EXPECT_EQ(props->valueAt(index), 0u);
        EXPECT_EQ(props->nameAt(index), nullptr);
    }
    EXPECT_EQ(props->typeAt(0), vexa::proptype::Int32);
    EXPECT_EQ(props->valueAt(0), 1u);
}

TEST(Properties, InterfaceValuesHoldOneReferenceEach) {
    g_destroyed = 0;
    auto props = vexa::CPtr<vexa::IProperties>::adopt(vexa::NewProperties());
    auto* a = new CProbe;
    auto* b = new CProbe;
    vexa::setInterface(props.get(), "Object", a);
    vexa::setInterface(props.get(), "Object", a);  // the same object again keeps it alive
    a->Release();
    EXPECT_EQ(g_destroyed, 0);
    vexa::setInterface(props.get(), "object", b);  // replacing releases the old one once
    EXPECT_EQ(g_destroyed, 1);
    b->Release();
    vexa::IInterface* got = nullptr;
    ASSERT_TRUE(props->getInterface("OBJECT", &got));
    EXPECT_EQ(got, static_cast<vexa::IInterface*>(b));
    got->Release();
    vexa::setInt32(props.get(), "Object", 3);  // an integer over an interface releases it
    EXPECT_EQ(g_destroyed, 2);
    vexa::setText(props.get(), "FILENAME", u"/tmp/\u00e9t\u00e9.txt");
    auto text = vexa::CPtr<vexa::IString>::adopt(vexa::getString(props.get(), "filename"));
    ASSERT_TRUE(text);
    EXPECT_EQ(std::u16string(text->text16()), u"/tmp/\u00e9t\u00e9.txt");
    EXPECT_EQ(vexa::getString(props.get(), "Object"), nullptr);
}

TEST(EngineString, KeepsTheTextAndConvertsByCodePage) {
    struct Case {
        const char* text;
        std::int32_t codePage;
        std::u16string wide;
    };
    const Case cases[] = {
        {"plain", vexa::kCodePageAnsi, u"plain"},
        {"caf\xc3\xa9", vexa::kCodePageUtf8, u"caf\u00e9"},
        // Not UTF-8: read with the ANSI code page instead.
        {"caf\xe9", vexa::kCodePageUtf8, u"caf\u00e9"},
        {"\x80uro", vexa::kCodePageAnsi, u"\u20acuro"},
        {"", vexa::kCodePageUtf8, u""},
    };
    for (const Case& c : cases) {
        auto s = vexa::CPtr<vexa::IString>::adopt(vexa::CString_Impl::create(c.text, c.codePage));
        ASSERT_TRUE(s);
        EXPECT_STREQ(s->text8(), c.text);
        EXPECT_EQ(std::u16string(s->text16()), c.wide) << c.text;
        EXPECT_EQ(s->length(), static_cast<std::int32_t>(c.wide.size()));
    }
    auto part = vexa::CPtr<vexa::IString>::adopt(vexa::CString_Impl::create("abcdef", 0, 3));
    EXPECT_STREQ(part->text8(), "abc");
    void* out = nullptr;
    ASSERT_TRUE(part->QueryInterface(vexa::iid::String, &out));
    part->Release();
}

TEST(EngineString, CountsTheBytesOfLiveStrings) {
    const std::int64_t before = vexa::CString_Impl::liveBytes();
    auto* s = vexa::CString_Impl::create("abcd");
    EXPECT_EQ(vexa::CString_Impl::liveBytes() - before, 4 + 2 * 4 + 3);
    s->Release();
    EXPECT_EQ(vexa::CString_Impl::liveBytes(), before);
}

TEST(DiscTypes, NamesFamiliesAndAbilitiesFollowTheTable) {
    struct Row {
        std::int32_t type;
        const char* name;
        std::int32_t family;
        bool readOnly, rewritable, writable;
    };
    const Row rows[] = {
        {0, "CD-ROM", 0, true, false, false},   {1, "CD-R", 0, false, false, true},
        {2, "CD-RW", 0, false, true, true},     {3, "DVD-ROM", 1, true, false, false},
        {4, "DVD-RAM", 1, false, true, true},   {5, "DVD-R", 1, false, false, true},
        {6, "DVD+R", 1, false, false, true},    {7, "DVD-RW", 1, false, true, true},
        {8, "DVD+RW", 1, false, true, true},    {9, "DVD+R DL", 1, false, false, true},
        {10, "DVD-RW (RO)", 1, false, true, true}, {11, "DVD-R DL", 1, false, false, true},
        {12, "DVD-R DL (LJ)", 1, false, false, false}, {13, "BD-ROM", 2, true, false, false},
        {14, "BD-R", 2, false, false, true},    {15, "BD-R (RR)", 2, false, true, false},
        {16, "BD-RE", 2, false, true, true},    {17, "HDDVD-ROM", 3, true, false, false},
        {18, "HDDVD-R", 3, false, false, true}, {19, "HDDVD-RW", 3, false, true, true},
        {-1, "UNKNOWN", -1, false, false, false}, {20, "UNKNOWN", -1, false, false, false},
    };
    for (const Row& r : rows) {
        auto name = vexa::CPtr<vexa::IString>::adopt(vexa::DiscTypeName(r.type));
        ASSERT_TRUE(name);
        EXPECT_STREQ(name->text8(), r.name);
        EXPECT_EQ(vexa::DiscTypeClass(r.type), r.family) << r.type;
        EXPECT_EQ(vexa::IsReadOnlyDiscType(r.type), r.readOnly) << r.type;
        EXPECT_EQ(vexa::IsRewritableDiscType(r.type), r.rewritable) << r.type;
        EXPECT_EQ(vexa::IsWritableDiscType(r.type), r.writable) << r.type;
    }
}

TEST(CdAddress, FramesSecondsAndMinutesOfBlocks) {
    struct Case {
        std::int64_t lba;
        std::int64_t m;
        std::int32_t s, f;
    };
    const Case cases[] = {{0, 0, 2, 0}, {74, 0, 2, 74}, {75, 0, 3, 0}, {-150, 0, 0, 0},
                          {4350, 1, 0, 0}, {359849, 79, 59, 74}, {-151, -1, 59, 74}};
    for (const Case& c : cases) {
        const vexa::Msf msf = vexa::LbaToMsf(c.lba);
        EXPECT_EQ(msf.minutes, c.m) << c.lba;
        EXPECT_EQ(msf.seconds, c.s) << c.lba;
        EXPECT_EQ(msf.frames, c.f) << c.lba;
        EXPECT_EQ(vexa::MsfToLba(msf), c.lba);
        if (c.lba >= -150) {
            EXPECT_EQ(vexa::LbaToMsfFrame(c.lba), c.f);
        }
    }
}

class TimeStampInZone : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = std::getenv("TZ");
        m_hadZone = old != nullptr;
        if (old)
            m_oldZone = old;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (m_hadZone)
            setenv("TZ", m_oldZone.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    bool m_hadZone = false;
    std::string m_oldZone;
};

TEST_F(TimeStampInZone, ReadsCalendarYearsAndYearsSince1900) {
    const vexa::CTimeStamp millennium(2000, 1, 1, 0, 0, 0);
    EXPECT_EQ(millennium.seconds(), 946684800);
    const vexa::CTimeStamp ninetyNine(99, 12, 31, 23, 59, 58);
    EXPECT_EQ(ninetyNine.seconds(), 946684798);
    EXPECT_STREQ(ninetyNine.clockText(), "23:59:58");
    EXPECT_EQ(ninetyNine.dayOfMonth(), 31);
    EXPECT_EQ(ninetyNine.month(), 12);
    const vexa::CTimeStamp tooLate(2040, 1, 1, 0, 0, 0);
    EXPECT_FALSE(tooLate.isValid());
    EXPECT_STREQ(tooLate.clockText(), "??:??:??");
    EXPECT_EQ(tooLate.dayOfMonth(), 0);
    EXPECT_EQ(vexa::CTimeStamp(12345).seconds(), 12345);
    EXPECT_GT(vexa::CTimeStamp(0).seconds(), 946684800);
    vexa::CTimeStamp midnight;
    midnight.setMidnight();
    EXPECT_EQ(midnight.seconds() % 86400, 0);
}

}  // namespace
