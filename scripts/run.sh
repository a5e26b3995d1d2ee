#!/usr/bin/env bash
# Starts what the program can show so far, from the folder the build filled.
set -euo pipefail
bin=$1
echo "qibtool decode header, on a few encoded subjects:"
printf '%s\n' \
  '=?ISO-2022-JP?B?GyRCRnxLXDhsJE4lYSE8JWsbKEI=?=' \
  '=?UTF-8?B?5pel5pys6Kqe44Gu44Oh44O844Or?=' \
  'Re: =?EUC-JP?B?xvzL3LjspM4=?= (EUC-JP)' \
  | "$bin/qibtool" decode header
