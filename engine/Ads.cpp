#include "engine/Ads.hpp"

namespace engine {
namespace {
AdService* installed = nullptr;
}

AdService* AdService::instance() { return installed; }
void AdService::install(AdService* service) { installed = service; }

}  // namespace engine
