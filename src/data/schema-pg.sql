-- The database of the counter program on a server: the tables, views and rules of
-- schema.sql in PostgreSQL's words. Money is numeric(12,2), exact to the fen; the
-- number rules keep their names (金额_, 数量_), which tell the clerk the column.
-- Every table ends with rowid, the order rows were stored in, as SQLite keeps it:
-- record numbers are read from the row stored last, lists come in storing order.
-- A change here goes with the same change in schema.sql.

create extension if not exists pg_trgm;

create sequence 管理员_编号;

-- A real day written "yyyy-mm-dd", as SQLite's date(value, '+0 days') gives it back.
create function 是日期(value text) returns boolean language plpgsql immutable as $$
begin
    return value ~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}$' and to_char(cast(value as date), 'YYYY-MM-DD') = value;
exception when others then
    return false;
end $$;

create table 管理员 (
    编号 integer primary key,
    管理帐号 text not null unique,
    管理密码 text not null,
    管理权限 text,
    rowid bigint generated always as identity unique
);

-- 编号 counts on from the highest ever given, also past one given explicitly, as
-- SQLite's AUTOINCREMENT does.
create function 管理员_编号() returns trigger language plpgsql as $$
begin
    if new.编号 is null then
        new.编号 := nextval('管理员_编号');
    elsif new.编号 > coalesce((select last_value from 管理员_编号 where is_called), 0) then
        perform setval('管理员_编号', new.编号);
    end if;
    return new;
end $$;
create trigger 管理员_编号 before insert on 管理员 for each row execute function 管理员_编号();

create table 语言 (
    编号 integer not null unique,
    语言 text not null unique,
    rowid bigint generated always as identity unique
);

create table 类别 (
    编号 integer not null unique,
    类别 text not null unique,
    rowid bigint generated always as identity unique
);

create table 供货商 (
    编号 integer not null unique,
    供货商 text not null,
    rowid bigint generated always as identity unique
);

create table 会员类型 (
    编号 integer not null unique,
    会员类型 text not null unique,
    每日租金 numeric(12, 2) constraint 金额_每日租金 check (每日租金 between 0 and 1000000),
    注册费用 numeric(12, 2) constraint 金额_注册费用 check (注册费用 between 0 and 1000000),
    可借数量 integer constraint 数量_可借数量 check (可借数量 between 0 and 1000000),
    rowid bigint generated always as identity unique
);

create table 碟片 (
    碟片编号 text not null unique,
    片名 text,
    拼音简码 text,
    主演 text,
    语言 text,
    类别 text,
    价格 numeric(12, 2) constraint 金额_价格 check (价格 between 0 and 1000000),
    库存数量 integer constraint 数量_库存数量 check (库存数量 between 0 and 1000000),
    供货商 text,
    入库日期 text,
    借出次数 integer not null default 0 constraint 数量_借出次数 check (借出次数 between 0 and 1000000),
    rowid bigint generated always as identity unique
);

create table 会员 (
    会员编号 text not null unique,
    会员姓名 text,
    性别 text,
    会员类型 text,
    会员住址 text,
    会员电话 text,
    帐户余额 numeric(12, 2) constraint 金额_帐户余额 check (帐户余额 between 0 and 1000000),
    借阅数量 integer not null default 0 constraint 数量_借阅数量 check (借阅数量 between 0 and 1000000),
    加入日期 text,
    rowid bigint generated always as identity unique
);

create table 交易 (
    交易编号 text not null unique,
    会员编号 text,
    碟片编号 text,
    借出日期 text,
    每日租金 numeric(12, 2) constraint 金额_每日租金 check (每日租金 between 0 and 1000000),
    归还日期 text,
    交纳租金 numeric(12, 2) constraint 金额_交纳租金 check (交纳租金 between 0 and 1000000),
    注册会费 numeric(12, 2) constraint 金额_注册会费 check (注册会费 between 0 and 1000000),
    交纳会费 numeric(12, 2) constraint 金额_交纳会费 check (交纳会费 between 0 and 1000000),
    日期 text,
    备注 text,
    rowid bigint generated always as identity unique
);

create table 设置 (
    名称 text primary key not null,
    值 text not null,
    rowid bigint generated always as identity unique
);

create index 交易_会员编号 on 交易 (会员编号, 备注, 借出日期);
create index 交易_碟片编号 on 交易 (碟片编号);
create index 交易_备注_借出日期 on 交易 (备注, 借出日期);
create index 交易_备注_归还日期 on 交易 (备注, 归还日期);
-- Dates in byte order: serves ranges and order by in collate "C" and LIKE 'prefix%'.
create index 交易_借出日期 on 交易 (借出日期 collate "C");
create index 交易_归还日期 on 交易 (归还日期 collate "C");
create index 交易_日期 on 交易 (日期 collate "C");
-- The income of a period is summed from this index, its dates given as a range.
create index 交易_日期_金额 on 交易 (日期, 交纳租金, 注册会费, 交纳会费);
create index 会员_会员类型 on 会员 (会员类型);
-- The contains-searches of the disc and member windows, letter case ignored.
create index 碟片_片名_相似 on 碟片 using gin (片名 gin_trgm_ops);
create index 碟片_拼音简码_相似 on 碟片 using gin (拼音简码 gin_trgm_ops);
create index 会员_会员姓名_相似 on 会员 using gin (会员姓名 gin_trgm_ops);

create view 会员查询 as
select 会员.会员编号 as 会员编号, 会员.会员姓名 as 会员姓名, 会员.会员类型 as 会员类型,
       会员.性别 as 性别, 会员.帐户余额 as 帐户余额, 会员.借阅数量 as 借阅数量,
       会员类型.可借数量 as 可借数量, 会员类型.每日租金 as 每日租金
  from 会员 left join 会员类型 on 会员类型.会员类型 = 会员.会员类型
 order by 会员.rowid;

create function 会员查询_更新() returns trigger language plpgsql as $$
begin
    update 会员 set 会员编号 = new.会员编号, 会员姓名 = new.会员姓名, 会员类型 = new.会员类型,
                   性别 = new.性别, 帐户余额 = new.帐户余额, 借阅数量 = new.借阅数量
     where 会员编号 = old.会员编号;
    update 会员类型 set 可借数量 = new.可借数量, 每日租金 = new.每日租金
     where 会员类型 = old.会员类型
       and (new.可借数量 is distinct from old.可借数量 or new.每日租金 is distinct from old.每日租金);
    return new;
end $$;
create trigger 会员查询_更新 instead of update on 会员查询 for each row execute function 会员查询_更新();

create view 出租查询 as
select 交易.交易编号 as 交易编号, 会员.会员姓名 as 会员姓名, 交易.会员编号 as 会员编号,
       会员.性别 as 性别, 会员.会员类型 as 会员类型, 会员.帐户余额 as 帐户余额,
       会员.借阅数量 as 借阅数量, 碟片.片名 as 片名, 交易.碟片编号 as 碟片编号, 碟片.主演 as 主演,
       碟片.库存数量 as 库存数量, 交易.借出日期 as 借出日期, 交易.归还日期 as 归还日期,
       交易.每日租金 as 每日租金, 交易.交纳租金 as 交纳租金, 交易.交纳会费 as 交纳会费,
       交易.日期 as 日期, 交易.备注 as 备注
  from 交易
  left join 会员 on 会员.会员编号 = 交易.会员编号
  left join 碟片 on 碟片.碟片编号 = 交易.碟片编号
 where 交易.备注 = '租出'
 order by 交易.借出日期, 交易.rowid;

create function 出租查询_更新() returns trigger language plpgsql as $$
begin
    update 会员 set 会员姓名 = new.会员姓名, 性别 = new.性别, 会员类型 = new.会员类型,
                   帐户余额 = new.帐户余额, 借阅数量 = new.借阅数量
     where 会员编号 = old.会员编号;
    update 碟片 set 片名 = new.片名, 主演 = new.主演, 库存数量 = new.库存数量
     where 碟片编号 = old.碟片编号;
    update 交易 set 交易编号 = new.交易编号, 会员编号 = new.会员编号, 碟片编号 = new.碟片编号,
                   借出日期 = new.借出日期, 归还日期 = new.归还日期, 每日租金 = new.每日租金,
                   交纳租金 = new.交纳租金, 交纳会费 = new.交纳会费, 日期 = new.日期, 备注 = new.备注
     where 交易编号 = old.交易编号;
    return new;
end $$;
create trigger 出租查询_更新 instead of update on 出租查询 for each row execute function 出租查询_更新();

create view 归还查询 as
select 交易.交易编号 as 交易编号, 交易.会员编号 as 会员编号, 会员.会员姓名 as 会员姓名,
       交易.碟片编号 as 碟片编号, 碟片.片名 as 片名, 交易.每日租金 as 每日租金,
       交易.借出日期 as 借出日期, 交易.归还日期 as 归还日期, 交易.交纳租金 as 交纳租金
  from 交易
  left join 会员 on 会员.会员编号 = 交易.会员编号
  left join 碟片 on 碟片.碟片编号 = 交易.碟片编号
 where 交易.备注 = '归还'
 order by 交易.归还日期, 交易.rowid;

create view 收入查询 as
select 交易.交易编号 as 交易编号, 交易.会员编号 as 会员编号, 会员.会员姓名 as 会员姓名,
       交易.备注 as 备注, 交易.日期 as 日期, 交易.交纳租金 as 交纳租金,
       交易.注册会费 as 注册会费, 交易.交纳会费 as 交纳会费
  from 交易
  left join 会员 on 会员.会员编号 = 交易.会员编号
 where 交易.日期 is not null and 交易.日期 <> ''
 order by 交易.日期, 交易.rowid;

create view 收入统计 as
select 日期, coalesce(sum(交纳租金), 0) as 交纳租金总计, coalesce(sum(注册会费), 0) as 注册会费总计,
       coalesce(sum(交纳会费), 0) as 交纳会费总计
  from 交易
 where 日期 is not null and 日期 <> ''
 group by 日期
 order by 日期;

comment on table 管理员 is 'chengyu 5';
