// The read-back helper itself: pin placement, and what joins and what does not.
#include "asc_netlist.h"

#include <gtest/gtest.h>

namespace {

using korvelin::testing::AscPoint;
using korvelin::testing::readAsc;

TEST(AscNetlist, PinsFollowAnchorAndTurn) {
  const auto s = readAsc(
      "Version 4\nSYMBOL res 0 112 R90\nSYMATTR InstName R1\nSYMATTR Value 10k\n"
      "SYMBOL cap 224 160 R0\nSYMATTR InstName C1\n"
      "SYMBOL Opamps\\UniversalOpamp2 352 112 R0\nSYMATTR InstName U1\n");
  ASSERT_EQ(s.components.size(), 3u);
  EXPECT_EQ(s.find("R1")->value, "10k");
  EXPECT_EQ(s.find("R1")->pins[0].at, (AscPoint{-16, 16 + 112}));
  EXPECT_EQ(s.find("R1")->pins[1].at, (AscPoint{-96, 16 + 112}));
  EXPECT_EQ(s.find("C1")->pins[1].at, (AscPoint{240, 224}));
  const auto& u = *s.find("U1");
  EXPECT_EQ(u.pins[0].role, "In-");
  EXPECT_EQ(u.pins[0].at, (AscPoint{320, 96}));
  EXPECT_EQ(u.pins[2].at, (AscPoint{384, 112}));
  EXPECT_EQ(u.pins[4].at, (AscPoint{352, 144}));
}

TEST(AscNetlist, JoinsByWireEndsTouchingWiresAndFlagNames) {
  const auto s = readAsc(
      "SYMBOL res 0 112 R90\nSYMATTR InstName R1\n"  // pins (-16,128) (-96,128)
      "SYMBOL res 200 112 R90\nSYMATTR InstName R2\n"  // pins (184,128) (104,128)
      "SYMBOL res 400 112 R90\nSYMATTR InstName R3\n"  // pins (384,128) (304,128)
      "WIRE -16 128 40 128\n"
      "WIRE 40 0 40 300\n"          // (40,128) lies inside it: a T
      "WIRE 104 300 40 300\n"       // a wire end on the other's end...
      "WIRE 104 128 104 300\n"      // ...and on to R2's pin 2
      "WIRE 304 50 304 200\n"       // R3's pin lies inside this wire: no join
      "FLAG 184 128 Out\nFLAG -96 128 Out\nFLAG 384 128 0\n");
  const int rightOfR1 = s.find("R1")->netOf("1");
  EXPECT_EQ(s.find("R2")->netOf("2"), rightOfR1);
  EXPECT_NE(s.find("R3")->netOf("2"), rightOfR1);
  EXPECT_EQ(s.nets[static_cast<std::size_t>(s.find("R3")->netOf("2"))].pins.size(), 1u);
  EXPECT_EQ(s.find("R1")->netOf("2"), s.find("R2")->netOf("1"));
  EXPECT_EQ(s.netNamed("Out"), s.find("R2")->netOf("1"));
  EXPECT_EQ(s.netNamed("0"), s.find("R3")->netOf("1"));
  EXPECT_FALSE(s.netNamed("SignalIn"));
}

TEST(AscNetlist, RefusesWhatItCannotPlace) {
  EXPECT_THROW(readAsc("SYMBOL diode 0 0 R0\n"), std::runtime_error);
  EXPECT_THROW(readAsc("SYMBOL res 0 0 M90\n"), std::runtime_error);
  EXPECT_THROW(readAsc("WIRE 1 2 3\n"), std::runtime_error);
}

}  // namespace
