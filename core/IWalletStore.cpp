/*
 * Holds one unowned pointer to the registered store; the latest registration replaces the earlier
 * one.
 */
#include "core/IWalletStore.h"

namespace {
IWalletStore* current = nullptr;
}  // namespace

IWalletStore* IWalletStore::Current() {
  return current;
}

void IWalletStore::Register(IWalletStore* store) {
  current = store;
}

void IWalletStore::Unregister(IWalletStore* store) {
  if (current == store) current = nullptr;
}
