/*
 * Pins down the packet layout in both directions: what finalizing an STPMessage writes, and which
 * header fields and body text an STPReceivedMessage finds in raw bytes. Expected packets are
 * spelled out word by word, so a change of order or size shows up. Received headers are also tried
 * shorter and longer than the 44 bytes that are written.
 */
#include "shared/stp_transport/messages/stp_message.h"

#include <gtest/gtest.h>

#include "packets.h"
#include "shared/stp_transport/messages/text_reader.h"
#include "shared/stp_transport/messages/text_writer.h"

TEST(STPMessage, AnEmptyBodyIsOneZeroWordAndTheHeaderIgnoresTheWordOrderFlag) {
  // The constructor takes 14, 5 and then the reply-to 6, while the packet holds the sequence
  // number from finalize first, then 6, 14 and 5.
  STPMessage message(-2, 3, 14, 5, 6, 0x241, 0x00090008, 10);
  message.finalize(7);

  EXPECT_EQ(wordsOf(message), (Words{44, 4, 0xFFFFFFFE, 3, 7, 6, 14, 5, 0x241, 0x00090008, 10, 0}));
  EXPECT_TRUE(message.storage.lowWordFirst);
}

TEST(STPMessage, FinalizingPadsTheBodyAndClosesIt) {
  // Text is filled up to a multiple of four and then closed by one more zero word: 5 bytes become
  // 8, then 12. The explicit sizes keep the NULs in the strings.
  const struct {
    const char* text;
    std::string body;
  } cases[] = {
      {"abcd", {"abcd\0\0\0\0", 8}},
      {"abcde", {"abcde\0\0\0\0\0\0\0", 12}},
      {"abcdefg", {"abcdefg\0\0\0\0\0", 12}},
  };
  for (const auto& [text, body] : cases) {
    STPMessage message = outgoing();
    stp_ascii_put_raw(&message, text);
    message.finalize(2);

    int header_length = 0;
    int body_length = 0;
    const char* packet = message.getPacket(&header_length, &body_length);
    EXPECT_EQ(std::string(packet + header_length, body_length), body);
    EXPECT_EQ(wordsOf(message)[1], body.size());
  }
}

TEST(STPMessage, WritingTheHeaderAloneLeavesTheBodyOpen) {
  STPMessage message("123456789");
  message.writeHeader();

  EXPECT_EQ(message.storage.view(), bytesOf({44, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0}) + "123456789 ");
  // An empty name writes nothing, not even the blank that brings the body above to 10 bytes.
  STPMessage wordless("");
  EXPECT_STREQ(stp_ascii_body(&wordless), "");
}

TEST(STPReceivedMessage, WordsThatAShortHeaderLacksAreZero) {
  // The body is as long as the three missing words, so reading them from behind the header would
  // give letters instead of zeros.
  const std::string packet = bytesOf({32, 12, 1, 2, 3, 4, 14, 6}) + "abcdefghijkl";
  STPReceivedMessage message(packet.data(), 32, 12);

  EXPECT_EQ(message.header.id, 6);
  EXPECT_EQ(message.header.flags | message.header.call_chain_id | message.header.depth, 0);
  EXPECT_STREQ(stp_ascii_get_cursor(&message), "abcdefghijkl");
}

TEST(STPReceivedMessage, ExtraHeaderWordsAreSkipped) {
  const std::string packet = bytesOf({48, 4, 1, 2, 3, 4, 14, 6, 0x200, 8, 9, 0x41414141}) + "body";
  STPReceivedMessage message(packet.data(), 48, 4);

  const STPHeader& header = message.header;
  EXPECT_EQ((std::vector{header.sender_rn, header.receiver_rn, header.sequence, header.reply_to, header.type, header.id,
                         header.flags, header.call_chain_id, header.depth}),
            (std::vector{1, 2, 3, 4, 14, 6, 0x200, 8, 9}));
  EXPECT_TRUE(message.storage.lowWordFirst);
  EXPECT_FALSE(message.delayed);
  EXPECT_STREQ(stp_ascii_get_body(&message), "body");
}
