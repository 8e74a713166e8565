/*
 * Opens a store link through the engine, first appending the suffix that the edition's affiliate
 * record gives for the device's country.
 */
#include "app/promo/store_links.h"

#include "app/promo/promo_services.h"
#include "engine/storage/json.h"

namespace flindle {

std::string linkWithAffiliateSuffix(const std::string& link, const engine::Json* affiliateRecord,
                                    const std::string& country) {
  if (!affiliateRecord) return link;
  return link + affiliateSuffix(*affiliateRecord, country);
}

void openAppStoreURL(PromoServices& app, const std::string& link) {
  const auto& record = app.buildSettings.appStore;
  // An edition without a record passes null, so its link opens unchanged.
  app.engine().openURL(linkWithAffiliateSuffix(link, record ? &**record : nullptr, app.engine().device().country));
}

}  // namespace flindle
