#!/usr/bin/env bash
# Installs what is missing, builds the application and the stand-in backend, starts the backend on
# 127.0.0.1 and the application pointed at it; the backend stops when the application exits.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what running needs: the application and the stand-in (scripts/test.sh builds the rest).
TARGETS="workstation workstation-devserver" scripts/build.sh
BUILD_DIR=${BUILD_DIR:-build}

# The media questionnaire's video: five seconds of a test pattern, VP8 in WebM, made once with
# GStreamer; without it the video card keeps its loading animation.
media_dir="$BUILD_DIR/demo-media"
if [ ! -s "$media_dir/relax.webm" ] && command -v gst-launch-1.0 >/dev/null; then
    mkdir -p "$media_dir"
    gst-launch-1.0 -q videotestsrc num-buffers=125 \
        ! video/x-raw,width=640,height=360,framerate=25/1 ! vp8enc deadline=1 ! webmmux \
        ! filesink location="$media_dir/relax.webm" >/dev/null || rm -f "$media_dir/relax.webm"
fi
export DEVSERVER_DEMO_MEDIA_DIR="$media_dir"

ready=$(mktemp)
rm -f "$ready"
"$BUILD_DIR/devserver/workstation-devserver" --ready-file "$ready" &
backend=$!
trap 'kill $backend 2>/dev/null || true; rm -f "$ready"' EXIT
for _ in $(seq 100); do
    [ -s "$ready" ] && break
    kill -0 $backend 2>/dev/null || { echo "the stand-in backend did not start" >&2; exit 1; }
    sleep 0.1
done
read -r http_port gateway_port <"$ready"

# Every host the application reaches is the stand-in: API, gateway, LLM, the web site with the
# agreement pages and pictures, and the file host.
site="http://127.0.0.1:$http_port"
api="$site/api/v1"
wss="ws://127.0.0.1:$gateway_port/websocket"
for env in EXTERNAL INTERNAL; do
    export WORKSTATION_${env}_API_BASE_URL="$api"
    export WORKSTATION_${env}_WSS_URL="$wss"
done
export WORKSTATION_EXTERNAL_UPLOAD_BASE_URL="$api"
export WORKSTATION_INTERNAL_AGREEMENT_URL="$site/user.html"
export WORKSTATION_INTERNAL_PRIVACY_URL="$site/private.html"
export WORKSTATION_EXTERNAL_AGREEMENT_URL="$site/assist/user.html"
export WORKSTATION_EXTERNAL_PRIVACY_URL="$site/assist/private.html"
export WORKSTATION_AVATAR_BASE_URL="$site"
# No scanner hardware here: the demo scanner answers.
export WORKSTATION_DOCUMENT_SCANNER_SIMULATED=1
export WORKSTATION_LLM_BASE_URL="$site/v1"
export WORKSTATION_FILE_HOST_URL="$site"
export WORKSTATION_HTP_FEEDBACK_SURVEY_URL="$site/survey/htp"
export WORKSTATION_TEXT_CARD_IMAGE="$site/icons/emoji/emoji-84.svg"
# Every LLM vendor is the stand-in too, under a prefix of its own, with the development key the
# stand-in accepts (DEVSERVER_LLM_API_KEY) stored for the providers the start-up configures.
for vendor in anthropic openai google deepseek alibaba volcengine aliyun siliconflow ombrix; do
    export "WORKSTATION_LLM_HOST_${vendor^^}=$site/llm/$vendor"
done
llm_key=${DEVSERVER_LLM_API_KEY:-dev-llm-key-of-the-stand-in-0001}
for vendor in ALIYUN VOLCENGINE OMBRIX; do
    export "WORKSTATION_DEFAULT_API_KEY_${vendor}=$llm_key"
done
# The agent's web tools reach the stand-in's outside web: its web search service (with the key
# it accepts) and its pages below /pages/, which sit on loopback.
export WORKSTATION_WEB_SEARCH_BASE_URL="$site"
export WORKSTATION_DEFAULT_API_KEY_BOCHA=${DEVSERVER_WEB_SEARCH_API_KEY:-dev-web-search-key-of-the-stand-in-0001}
export WORKSTATION_PRODUCT_HOME_URL="$site"
export WORKSTATION_WEB_FETCH_ALLOW_LOOPBACK=true
# The knowledge-library bench's literature services are the stand-in's, below /lit/.
export WORKSTATION_EUROPEPMC_BASE_URL="$site/lit/epmc"
export WORKSTATION_OPENALEX_BASE_URL="$site/lit/openalex"
export WORKSTATION_EUTILS_BASE_URL="$site/lit/eutils"
# The band's raw-data files go to the stand-in's object store.
export WORKSTATION_OBJECT_STORAGE_URL="$site/oss"
export WORKSTATION_OBJECT_STORAGE_BUCKET=band
export WORKSTATION_BIOSIGNAL_SIMULATED_DEVICES=biosignalsplux,RespiBAN,CardioBAN
export WORKSTATION_BLE_SIMULATED_DEVICES=ring

# WORKSTATION_LAUNCHER, when set, is a command the application runs under (valgrind, perf).
# shellcheck disable=SC2086 # the launcher is a command line
${WORKSTATION_LAUNCHER:-} "$BUILD_DIR/src/client/workstation" "$@"
