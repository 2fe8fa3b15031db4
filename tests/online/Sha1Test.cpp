/*
 * Checks the SHA-1 helpers and the identifiers built on them. hexOf hashes raw bytes with
 * sha1Digest and formats the result with sha1ToHex. sha1ProcessBlock is also driven directly on a
 * single block padded by hand. The MachineIdentity tests check which texts are joined and hashed
 * for share identifiers, analytics user ids and the machine id. They also check the machine's IPv4
 * list that the machine id is built from.
 */
#include "online/MachineIdentity.h"
#include "online/Sha1.h"

#include <gtest/gtest.h>

namespace
{
struct DigestCase
{
    std::string message;
    const char* hex;
};

juce::String hexOf (const std::string& message)
{
    uint8_t digest[kSha1DigestBytes];
    sha1Digest (message.data(), message.size(), digest);
    return sha1ToHex (digest);
}
} // namespace

TEST (Sha1, MeetsTheStandardVectorsAndThePaddingEdges)
{
    // The cases are the standard vectors and the lengths around block boundaries. Each message
    // gets a 0x80 marker and an 8-byte length. So 119 + 1 + 8 = 128 bytes exactly fills two
    // blocks, and 120 bytes needs a third.
    const DigestCase cases[] = {
        { "abc", "a9993e364706816aba3e25717850c26c9cd0d89d" },
        { "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1" },
        { std::string (1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f" },
        { "", "da39a3ee5e6b4b0d3255bfef95601890afd80709" },
        // 55 bytes still fit the marker and the length in one block; 56 need a second.
        { std::string (55, 'a'), "c1c8bbdc22796e28c0e15163d20899b65621d65a" },
        { std::string (56, 'a'), "c2db330f6083854c99d4b5bfb6e8f29f201be699" },
        { std::string (63, 'a'), "03f09f5b158a7a8cdad920bddc29b81c18a551f5" },
        { std::string (64, 'a'), "0098ba824b5c16427bd7a1122a5a442a25ec644d" },
        { std::string (119, 'a'), "ee971065aaa017e0632a8ca6c77bb3bf8b1dfc56" },
        { std::string (120, 'a'), "f34c1488385346a55709ba056ddd08280dd4c6d6" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (hexOf (c.message), c.hex) << c.message.size() << " bytes";
}

TEST (Sha1, ProcessesOneBlockFromTheStandardInitialState)
{
    // "abc" padded by hand into its single block.
    uint8_t block[kSha1BlockBytes] = { 'a', 'b', 'c', 0x80 };
    // The last byte holds the big-endian bit length: 3 bytes × 8 = 24. Every other byte after the
    // marker stays zero from the initialiser.
    block[63] = 24;
    uint32_t state[5] = { 0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0 };
    sha1ProcessBlock (state, block);

    // After one block the state words are the final digest, which is the same value as the "abc"
    // vector above.
    const uint32_t expected[5] = { 0xa9993e36, 0x4706816a, 0xba3e2571, 0x7850c26c, 0x9cd0d89d };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ (state[i], expected[i]) << i;
}

TEST (Sha1, HashesEveryUtf8ByteOfAText)
{
    EXPECT_EQ (sha1HexOfText (juce::String (juce::CharPointer_UTF8 ("Se\xc3\xb1or"))),
               "a28fe78177ce71616e45641eba0321a822293cba");
}

TEST (MachineIdentity, ShareIdentifiersTellUsersAndAddressesApart)
{
    const juce::StringArray macs { "00-11-22-33-44-55", "66-77-88-99-aa-bb" };

    // With no email, the identifier hashes the adapter list joined with ", ", followed directly by
    // the user name.
    EXPECT_EQ (makeShareIdentifier ({}, "Ann", macs), sha1HexOfText ("00-11-22-33-44-55, 66-77-88-99-aa-bbAnn"));
    EXPECT_NE (makeShareIdentifier ({}, "Ann", macs), makeShareIdentifier ({}, "Bob", macs));
    // The email is hashed as given, so a difference in case alone gives a different identifier.
    EXPECT_NE (makeShareIdentifier ("a", "Ann", macs), makeShareIdentifier ("A", "Ann", macs));
    // Once an email is given, the adapter list takes no part in the identifier.
    EXPECT_EQ (makeShareIdentifier ("a@b.example", "Ann", macs), sha1HexOfText ("a@b.exampleAnn"));
    EXPECT_EQ (makeShareIdentifier ({}, "Ann", {}), sha1HexOfText ("Ann")) << "no network adapter";
}

TEST (MachineIdentity, AnalyticsUserIdIgnoresTheCaseOfTheAddress)
{
    // The email's case is ignored here, unlike in share identifiers.
    EXPECT_EQ (makeAnalyticsUserId ("Ann@Example.ORG", "Ann"), makeAnalyticsUserId ("ann@example.org", "Ann"));
    EXPECT_EQ (makeAnalyticsUserId ("ann@example.org", "Ann"), sha1HexOfText ("ann@example.org") + "|Ann");
    // An empty email is still hashed, giving the empty-message digest from the vector table.
    EXPECT_EQ (makeAnalyticsUserId ({}, "Ann"), "da39a3ee5e6b4b0d3255bfef95601890afd80709|Ann");
}

TEST (MachineIdentity, MachineIdHashesTheIPv4ListWithLoopbackFirst)
{
    const auto addresses = getMachineIPv4Addresses();
    ASSERT_FALSE (addresses.isEmpty());
    EXPECT_EQ (addresses[0], "127.0.0.1");
    // Searching from index 1 checks that loopback does not appear again after its first place.
    EXPECT_EQ (addresses.indexOf ("127.0.0.1", false, 1), -1) << "each address once";
    for (const auto& address : addresses)
        EXPECT_FALSE (address.contains (":")) << address;
    // The machine id is the hash of this same list, joined with ", ".
    EXPECT_EQ (machineIdHash(), sha1HexOfText (addresses.joinIntoString (", ")));
}
