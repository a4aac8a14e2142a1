REM ソリッド→ハッチ線 Hatsol
REM #jww
REM #cd
REM #h1
REM #hc ハッチ線に変換するソリッド図形を範囲選択してください
REM #1 ハッチ線が通る点を指示してください
REM #zw
REM #zz
REM #bz
REM #ht10
REM #e
@echo off
start "" /wait "%~dp0hatsol.exe"
