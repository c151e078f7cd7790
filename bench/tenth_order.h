#pragma once
// The tenth-order designs the response benchmarks evaluate, with the values
// the engine writes for them.
#include "Backend/Backend.h"
#include "response/response.h"

namespace bench {

inline korvelin::DesignRequest tenthOrderRequest(int fclass, int ftype, int ftopo, const char* gbw = "") {
  korvelin::DesignRequest r;
  r.gbw = gbw;
  r.fclass = fclass;
  r.ftype = ftype;
  r.ftopo = ftopo;
  r.order = "10";
  r.ptxt = true;
  return r;
}

inline korvelin::response::Design withValues(const korvelin::DesignRequest& r) {
  return korvelin::response::readDesign(r, korvelin::designValues(r).table).value();
}

}  // namespace bench
