#include "services/flash/scripted_host.h"

namespace {

using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

using Requests = ConnectedTest;

const std::string kNoError = "einfo:{ id:0x0 str:null  } ";

// Every request, in the order of the ids.
const struct {
  const char* body;
  const char* noted;
  std::string reply;
} kRequests[] = {
    {"asynchronous_erase bi:0x100000002 ", "asynchronous_erase 100000002", "async:0x1 "},
    {"blank_map bi:5 block:6 page_bytes:7 map_bytes:2 einfo_set:1 ", "blank_map 5 6 7 2 1",
     "map:{ count:0x2 data:(0x2 )[ 0x0 0x0  ]  } " + kNoError},
    {"block_crc bi:5 block:6 einfo_set:1 ", "block_crc 5 6 1", kNoError + "crc:0x100001234 "},
    {"block_erase_done bi:5 block:6 einfo_set:0x100 ", "block_erase_done 5 6 1", kNoError + "done:0x1 "},
    {"block_erased bi:5 block:-1 einfo_set:1 ", "block_erased 5 ffffffff 1", kNoError + "erased:0x1 "},
    {"copy_to_flash bi:5 block:6 buf_start_addr:{ 0x7 } buf_end_addr:{ 0x8 } flash_start_addr:{ 0x900000009 } "
     "einfo_set:1 ",
     "copy_to_flash 5 6 @7 @8 @900000009 1", kNoError},
    {"detect base:{ 0x010000000  } bi:5 option:\"&a=\\\"1\\\"\" ", "detect @10000000 5 &a=\"1\"",
     "detected:0x1 algorithms_selected:0x0 geometry_selected:0x1 "},
    {"driver_valid bi:5 arch_info:{ count:2 data:(2 )[ 0xfedcba98 1 ] } ", "driver_valid 5 [fedcba98,1,]",
     "valid:0x0 err_msg:\"small\" "},
    {"driver_version bi:5 size:6 einfo_set:1 ", "driver_version 5 6 1", "str:null " + kNoError},
    {"find_chip_in_db ti:5 bank:6 algorithms_in:1 geometry_in:0 userdir:\"u\" sitedir:\"s\" sitedefaultdir:\"d\" ",
     "find_chip_in_db 5 6 1 0 u s d", "device_detected:0x0 algorithms_selected:0x1 geometry_selected:0x0 "},
    {"get_agent_size bi:5 ", "get_agent_size 5", "size:0x300 "},
    {"get_detect_rank ", "get_detect_rank", "rank:0xffffffc4 "},
    {"get_flash_type bi:5 ", "get_flash_type 5", "ftype:0x2 "},
    {"program_direct bi:5 block:6 buffer:{ count:2 data:(2 )[ 0x1ab 2 ] } start_addr:{ 7 } einfo_set:1 ",
     "program_direct 5 6 [ab,2,] @7 1", kNoError},
    {"read_array bi:5 address:{ 6 } size:7 einfo_set:1 ", "read_array 5 @6 7 1",
     "data:{ count:0x2 data:(0x2 )[ 0x1 0xfe  ]  } " + kNoError},
    {"reset bi:5 block:6 einfo_set:1 ", "reset 5 6 1", kNoError},
    {"start_block_erase bi:5 block:6 einfo_set:1 ", "start_block_erase 5 6 1",
     "einfo:{ id:0xffffffff str:\"a \\\"b\\\"\\n\"  } "},
    {"verify bi:5 block:6 buffer:{ count:1 data:(1 )[ 7 ] } einfo_set:1 ", "verify 5 6 [7,] 1", kNoError + "good:0x1 "},
};

TEST_F(Requests, NegotiationListsTheEighteenRequests) {
  EXPECT_EQ(host.negotiation.body,
            "name:server vstamp:\"1\" flags:0x0 tags:(0x0 )[  ] msgs:(0x12 )[ "
            "{ id:0x0 name:asynchronous_erase flags:0x1  } { id:0x1 name:blank_map flags:0x1  } "
            "{ id:0x2 name:block_crc flags:0x1  } { id:0x3 name:block_erase_done flags:0x1  } "
            "{ id:0x4 name:block_erased flags:0x1  } { id:0x5 name:copy_to_flash flags:0x1  } "
            "{ id:0x6 name:detect flags:0x1  } { id:0x7 name:driver_valid flags:0x1  } "
            "{ id:0x8 name:driver_version flags:0x1  } { id:0x9 name:find_chip_in_db flags:0x1  } "
            "{ id:0xa name:get_agent_size flags:0x1  } { id:0xb name:get_detect_rank flags:0x1  } "
            "{ id:0xc name:get_flash_type flags:0x1  } { id:0xd name:program_direct flags:0x1  } "
            "{ id:0xe name:read_array flags:0x1  } { id:0xf name:reset flags:0x1  } "
            "{ id:0x10 name:start_block_erase flags:0x1  } { id:0x11 name:verify flags:0x1  }  ] ");
  EXPECT_EQ(host.negotiation.header.sender, 2);
  EXPECT_EQ(host.negotiation.header.receiver, 1);
}

TEST_F(Requests, TheInterfaceDescribesItself) {
  const std::string description = host.request("", {.type = host.kControl, .id = host.kInterface});
  EXPECT_THAT(description,
              StartsWith("msgs:(0x12 )[ { name:asynchronous_erase fmt:\"bi:%lnum% | async:%num% \"  } "
                         "{ name:blank_map fmt:\"bi:%lnum% block:%num% page_bytes:%num% | map:{count:%num% "
                         "data:*(count)[%num%] } map_bytes:%num% einfo_set:%num% einfo:{id:%num% "
                         "str:%str% } \"  } "));
  EXPECT_THAT(description, HasSubstr("{ name:get_detect_rank fmt:\"| rank:%num% \"  } "));
  EXPECT_THAT(description,
              EndsWith("{ name:verify fmt:\"bi:%lnum% block:%num% buffer:{count:%num% data:*(count)[%num%] "
                       "} einfo_set:%num% | einfo:{id:%num% str:%str% } good:%num% \"  }  ] "));
}

TEST_F(Requests, EachReachesItsOperationByIdAndByName) {
  int32_t next_id = 0;
  for (const auto& [body, noted, reply] : kRequests) {
    for (const int32_t id : {next_id++, host.kByName}) {
      host.driver->noted.clear();
      EXPECT_EQ(host.request(body, {.id = id}), reply) << body;
      EXPECT_EQ(host.driver->noted, noted);
    }
  }
  EXPECT_EQ(next_id, 18);
}

TEST_F(Requests, AbsentFieldsAreZeroNullOrEmpty) {
  const std::pair<const char*, const char*> cases[] = {
      {"detect", "detect @0 0 (null)"},
      {"verify block:6 ", "verify 0 6 [] 0"},
      {"copy_to_flash buf_start_addr:{ 7 } flash_start_addr:{ 9 } einfo_set:1 ", "copy_to_flash 0 0 @7 @0 @9 1"},
  };
  for (const auto& [body, noted] : cases) {
    host.request(body);
    EXPECT_EQ(host.driver->noted, noted);
  }
}

TEST_F(Requests, AnUnknownOneGetsAnEmptyReply) {
  host.driver->setLog(&log);
  EXPECT_EQ(host.request("block_erase bi:5 "), "");
  EXPECT_EQ(host.request("reset bi:5 ", {.id = 18}), "");
  EXPECT_EQ(host.request("reset bi:5 ", {.id = -2}), "");
  EXPECT_EQ(host.driver->noted, "");
  EXPECT_TRUE(log.lines.empty());
}

TEST_F(Requests, AnArrayIsNoLongerThanItsSmallestCountOrItsContent) {
  const std::pair<std::string, std::string> cases[] = {
      {"count:2 data:(3 )[ 1 2 3 ]", "[1,2,]"},
      {"count:3 data:(2 )[ 1 2 3 ]", "[1,2,]"},
      {"count:0x7fffffff data:(0x7fffffff )[ 1 2 ]", "[1,2,]"},
      {"count:-1 data:(2 )[ 1 2 ]", "[]"},
      {"count:2 data:(-1 )[ 1 2 ]", "[]"},
      {"count:2", "[]"},
  };
  for (const auto& [array, elements] : cases) {
    host.request("verify buffer:{ " + array + " } einfo_set:1 ");
    EXPECT_EQ(host.driver->noted, "verify 0 0 " + elements + " 1") << array;
  }
}

TEST_F(Requests, AnOutputOfAbsurdSizeIsRefused) {
  for (const std::string size : {"0x7fffffff", "-1"}) {
    EXPECT_EQ(host.request("blank_map map_bytes:" + size),
              "map:{ count:0x0 data:(0x0 )[  ]  } einfo:{ id:0x4 str:null  } ");
  }
}

TEST_F(Requests, AreTraced) {
  host.driver->setLog(&log);
  host.request("get_detect_rank");
  host.request("detect base:{ 0x100002000 } bi:0x100000000 ", {.flags = 0});
  host.request("verify bi:5 block:-1 buffer:{ count:2 data:(2 )[ 1 2 ] } einfo_set:2 ");
  EXPECT_THAT(log.lines,
              ElementsAre("RECV: get_detect_rank: \n", "REPLY: get_detect_rank: rank:0xffffffc4\n",
                          "RECV: detect: base:0000000100002000, bi:0x100000000, option:\"\"\n",
                          "RECV: verify: bi:0x5, block:0xffffffff, buffer:{count:0x2 data:0x1, 0x2, }, einfo_set:0x1\n",
                          "REPLY: verify: einfo:{id:0x0 str:\"\"}, good:0x1\n"));
}

}  // namespace
