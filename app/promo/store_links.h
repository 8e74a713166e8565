#pragma once
// Store links carry the edition's affiliate suffix for the device's country.
#include <string>

#include "engine/storage/json_fwd.h"

namespace flindle {

class PromoServices;

// The link with the suffix of the affiliate record for the country (or its default) appended;
// unchanged without a record.
std::string linkWithAffiliateSuffix(const std::string& link, const engine::Json* affiliateRecord,
                                    const std::string& country);
// Opens a store link of the running edition through the URL opener.
void openAppStoreURL(PromoServices& app, const std::string& link);

}  // namespace flindle
