/*
 * Returns a new vector on every call; each pattern pairs a DNA motif with its reverse complement,
 * as in agggtaaa|tttaccct.
 */
#include "core/Variants.h"

std::vector<std::string> Variants::variantsCopy() {
  return {"agggtaaa|tttaccct",         "[cgt]gggtaaa|tttaccc[acg]", "a[act]ggtaaa|tttacc[agt]t",
          "ag[act]gtaaa|tttac[agt]ct", "agg[act]taaa|ttta[agt]cct", "aggg[acg]aaa|ttt[cgt]ccct",
          "agggt[cgt]aa|tt[acg]accct", "agggta[cgt]a|t[acg]taccct", "agggtaa[cgt]|[acg]ttaccct"};
}
